#pragma once
// A short, fading jolt of a camera in its own screen plane: how a desktop shows what a phone would feel
// as a vibration. It shares the camera with whatever else moves it (a follow script): each frame it takes
// back its last offset only if nobody has moved the camera since, so it never drags the camera away.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace umbra {

class Camera;

class CameraShake : public Behaviour {
public:
    /// Shakes the camera for that long; a shake already running starts over instead of adding up.
    static CameraShake* Shake(Camera& camera, float seconds, float amplitude);

    /// True while a shake runs (its last offset included).
    bool IsShaking() const { return shaking_; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    void TakeBackOffset();

    float duration_ = 0;
    float elapsed_ = 0;
    float amplitude_ = 0;
    int step_ = 0;
    bool shaking_ = false;
    Vector3 offset_{0};
    Vector3 shakenAt_{0};
};

} // namespace umbra
