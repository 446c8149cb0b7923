/*
 * Casts a ray through a screen point onto the plane of a rectangle and converts the hit to the
 * rectangle's local space, where the containment test is a plain comparison. Each conversion
 * builds on the one before it, and a false result leaves the output point unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace umbra::RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint) {
    if (!rect) return false;
    // An overlay's world space is the screen, so its ray runs straight into the screen from in front.
    Ray ray = camera ? camera->ScreenPointToRay({screenPoint, 0}) : Ray{{screenPoint, -1.0f}, {0, 0, 1}};
    Vector3 normal = rect->Forward();
    Vector3 direction = glm::normalize(ray.direction);
    float facing = glm::dot(direction, normal);
    // A ray almost parallel to the plane would divide by nearly zero.
    if (std::abs(facing) < 1e-6f) return false;
    float distance = glm::dot(rect->Position() - ray.origin, normal) / facing;
    // Only a camera has a behind. An overlay ray starts at z -1, so an unrotated element at z -5
    // is hit at distance -4 and still counts.
    if (camera && distance < 0) return false;
    worldPoint = ray.origin + direction * distance;
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = Vector2(rect->InverseTransformPoint(world));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect->GetRect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    return camera ? Vector2(camera->WorldToScreenPoint(worldPoint)) : Vector2(worldPoint);
}

} // namespace umbra::RectTransformUtility
