/*
 * Converts points between world, viewport and screen space. The way to the screen runs through
 * ViewMatrix, ProjectionMatrix, the divide by w and the pixel size; the ray methods go back using
 * HalfExtentsAt instead of inverting a matrix. Both ways share Aspect, fieldOfView and the
 * transform, so a change to how one uses them must be matched in the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace umbra {

UMBRA_COMPONENT(Camera) {
    r.Base<Behaviour>()
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Property<float>("aspect", [](const Camera& c) { return c.AspectOverride(); },
                         [](Camera& c, float aspect) { c.SetAspect(aspect); });
}

Camera* Camera::Main() {
    // Asked many times a frame (every touch, every world point shown on the interface): found in place.
    Camera* main = nullptr;
    Engine::Current().ForEachLiveObject([&main](GameObject* object) {
        // The walk is not stopped at a match; later objects just return here, so the first match
        // in the engine's order wins.
        if (main || object->IsDestroying() || !object->ActiveInHierarchy()) return;
        object->ForEachComponent<Camera>([&main](Camera* camera) {
            if (!main && camera->IsActiveAndEnabled() && camera->GetGameObject()->CompareTag("MainCamera"))
                main = camera;
        });
    });
    return main;
}

float Camera::Aspect() const {
    if (aspect_ > 0) return aspect_;
    return pixelHeight_ > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_) : 1.0f;
}

void Camera::SetPixelSize(int width, int height) {
    // At least 1, because Aspect and ScreenPointToRay divide by these sizes.
    pixelWidth_ = std::max(1, width);
    pixelHeight_ = std::max(1, height);
}

Matrix4 Camera::ViewMatrix() const {
    // Scale is left out: a scaled camera object must not stretch the view.
    const Transform* t = GetTransform();
    Matrix4 rotation = glm::mat4_cast(glm::conjugate(t->Rotation()));
    // The translation applies first, moving the camera to the origin; the conjugate of its unit
    // rotation then undoes its turn.
    return glm::translate(rotation, -t->Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has no projection, so it gets the centre. Behind the
    // camera w is negative and x and y come out mirrored, so callers must check z.
    if (clip.w == 0) return {0.5f, 0.5f, 0};
    return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 viewport = WorldToViewportPoint(world);
    return {viewport.x * static_cast<float>(pixelWidth_), viewport.y * static_cast<float>(pixelHeight_), viewport.z};
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Vector2 half = HalfExtentsAt(1);
    // Direction in camera space of the pixel at unit distance, then into the world.
    Vector3 local{(viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, 1};
    Vector3 direction = glm::normalize(GetTransform()->Rotation() * local);
    // The near plane lies at a forward depth, so a slanted ray travels further to reach it: with
    // local (1, 0, 1) the unit z is 0.707, and a near plane of 0.3 is met after 0.424.
    Vector3 origin = GetTransform()->Position() + direction * (nearClipPlane / glm::normalize(local).z);
    return {origin, direction};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(pixelWidth_), screen.y / static_cast<float>(pixelHeight_), 0});
}

Vector2 Camera::HalfExtentsAt(float distance) const {
    // At 60 degrees and distance 10 this is tan(30°) × 10, about 5.77.
    float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * distance;
    return {Aspect() * halfHeight, halfHeight};
}

} // namespace umbra
