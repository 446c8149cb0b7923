#include "engine/render/CameraShake.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace umbra {

UMBRA_COMPONENT(CameraShake) {
    r.Base<Behaviour>();
}

namespace {

// Successive offsets turn by the golden angle, so a few frames already point every way and the jolt
// reads as a shake, not a slide; a fixed pattern keeps headless runs repeatable and leaves the game's
// random sequence alone.
constexpr float kGoldenAngle = 2.39996323f;

} // namespace

CameraShake* CameraShake::Shake(Camera& camera, float seconds, float amplitude) {
    GameObject* object = camera.GetGameObject();
    CameraShake* shake = object->GetComponent<CameraShake>();
    if (!shake) shake = object->AddComponent<CameraShake>();
    shake->duration_ = std::max(seconds, 0.0f);
    shake->elapsed_ = 0;
    shake->amplitude_ = amplitude;
    shake->step_ = 0;
    shake->shaking_ = true;
    return shake;
}

void CameraShake::LateUpdate() {
    if (!shaking_) return;
    TakeBackOffset();
    if (elapsed_ >= duration_) {
        shaking_ = false;
        return;
    }
    Transform* transform = GetTransform();
    const float fade = 1.0f - elapsed_ / duration_;
    const float angle = kGoldenAngle * static_cast<float>(step_++);
    offset_ = amplitude_ * fade * (std::cos(angle) * transform->Right() + std::sin(angle) * transform->Up());
    transform->SetPosition(transform->Position() + offset_);
    shakenAt_ = transform->Position();
    elapsed_ += Time::DeltaTime();
}

void CameraShake::OnDisable() {
    TakeBackOffset();
    shaking_ = false;
}

void CameraShake::TakeBackOffset() {
    Transform* transform = GetTransform();
    if (math::Approximately(transform->Position(), shakenAt_)) transform->SetPosition(shakenAt_ - offset_);
    offset_ = Vector3(0);
}

} // namespace umbra
