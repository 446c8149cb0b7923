#pragma once
// A single coin that bounces in shrinking hops while drifting sideways, spins during its first hop, and
// then flies to a target.
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/frame/MonoBase.h"

#include <functional>

class GoldAnimation : public MonoBase {
public:
    /// Seconds of the first hop; each later hop lasts half the one before.
    float jumpDuration = 0.5f;
    /// Height of the first hop; each later hop is half as high.
    float height = 100;
    /// Hops after the first.
    int count = 3;
    /// Bounds of the sideways speed, in units per second; either may be the larger.
    int MoveXMax = 50;
    int MoveXMin = 100;
    float delayFly = 0.2f;
    /// Kept for templates; the flight itself is short and fixed (FlightSeconds).
    float flyDuration = 1.5f;
    /// Degrees per frame.
    float rotateSpeed = 3;
    float maxRotateDuration = 2;
    float minRotateDuration = 1;

    static constexpr float FlightSeconds = 0.3f;

    int MoveX = 0;
    bool isMove = false;
    umbra::Vector3 XDirection{1, 0, 0};
    float _a = 0;
    float _b = 0;
    umbra::Vector3 _homePos{0, 0, 0};
    umbra::Vector3 _tempPos{0, 0, 0};
    float _curTime = 0;
    float jumpDuration_ = 0;
    float height_ = 0;
    float count_ = 0;
    float xMoveTime = 0;
    float rotateDuration = 0;
    float rotateDirection = 0;
    float nowRotateDuration = 0;
    bool isRotate = false;
    umbra::Vector3 flyTraget{0, 0, 0};
    std::function<void(umbra::GameObject*)> completeAction;

    /// Starts the bounce from the coin's current local position; completeAction receives the coin's object
    /// when it has reached flyTraget (a world position).
    void StartMove(const umbra::Vector3& target, std::function<void(umbra::GameObject*)> onComplete);

    void Update() override;

private:
    void ComputeHopCoefficients();
    void StepHop();
    umbra::Routine FlyToTarget();
};
