/*
 * Drives a coin through a bounce and then a flight. StartMove resets the run and draws its random
 * direction, speed and spin. Update then advances it frame by frame through StepHop, which works
 * on jumpDuration_, height_ and count_ so that the configured values stay untouched. When count_
 * runs out, StepHop clears isMove and hands FlyToTarget to the task host, which waits, starts the
 * tween and reports the coin through completeAction.
 */
#include "game/ui/effects/GoldAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/frame/TaskManager.h"

#include <algorithm>

UMBRA_COMPONENT(GoldAnimation) {
    r.Base<umbra::Behaviour>()
        .Field("jumpDuration", &GoldAnimation::jumpDuration)
        .Field("height", &GoldAnimation::height)
        .Field("count", &GoldAnimation::count)
        .Field("MoveXMax", &GoldAnimation::MoveXMax)
        .Field("MoveXMin", &GoldAnimation::MoveXMin)
        .Field("delayFly", &GoldAnimation::delayFly)
        .Field("flyDuration", &GoldAnimation::flyDuration)
        .Field("rotateSpeed", &GoldAnimation::rotateSpeed)
        .Field("maxRotateDuration", &GoldAnimation::maxRotateDuration)
        .Field("minRotateDuration", &GoldAnimation::minRotateDuration);
}

namespace {

bool CoinFlip() {
    return umbra::Random::Range(0, 2) == 0;
}

} // namespace

void GoldAnimation::StartMove(const umbra::Vector3& target,
                              std::function<void(umbra::GameObject*)> onComplete) {
    flyTraget = target;
    completeAction = std::move(onComplete);
    _homePos = GetTransform()->LocalPosition();
    _curTime = xMoveTime = nowRotateDuration = 0;
    jumpDuration_ = jumpDuration;
    height_ = height;
    count_ = static_cast<float>(count);
    XDirection = CoinFlip() ? umbra::math::Right : -umbra::math::Right;
    // The default bounds come in either order, so the draw takes them as a span.
    MoveX = umbra::Random::Range(std::min(MoveXMin, MoveXMax), std::max(MoveXMin, MoveXMax) + 1);
    rotateDirection = CoinFlip() ? rotateSpeed : -rotateSpeed;
    rotateDuration = umbra::Random::Range(minRotateDuration, maxRotateDuration);
    ComputeHopCoefficients();
    isMove = true;
}

// The hop's height a·t² + b·t is 0 at the start and the end of the hop and height_ halfway.
void GoldAnimation::ComputeHopCoefficients() {
    // With 0.5 s and a height of 100, _a is -1600 and _b is 800: at 0.25 s that gives -100 + 200 =
    // 100.
    _a = -4 * height_ / (jumpDuration_ * jumpDuration_);
    _b = -_a * jumpDuration_;
}

void GoldAnimation::Update() {
    if (isMove) {
        StepHop();
        // The first decrement of count_ makes this false, so the spin stops with the first hop
        // even when rotateDuration has time left.
        isRotate = count_ == static_cast<float>(count) && nowRotateDuration < rotateDuration;
    }
    if (isRotate) {
        nowRotateDuration += umbra::Time::DeltaTime();
        GetTransform()->SetLocalEulerAngles(GetTransform()->LocalEulerAngles() +
                                            umbra::Vector3(0, 0, rotateDirection));
    }
}

void GoldAnimation::StepHop() {
    float dt = umbra::Time::DeltaTime();
    if (_curTime < jumpDuration_) {
        _curTime += dt;
        xMoveTime += dt;
        // Worked out from _homePos, not from the last position. xMoveTime runs on between hops, so
        // the drift continues while the height starts again from 0.
        _tempPos = _homePos + umbra::math::Up * (_a * _curTime * _curTime + _b * _curTime) +
                   XDirection * (xMoveTime * static_cast<float>(MoveX));
        GetTransform()->SetLocalPosition(_tempPos);
    } else if (count_ > 0) {
        // With count 3 and a first hop of 0.5 s there are four hops: 0.5, 0.25, 0.125 and 0.0625
        // s.
        count_ -= 1;
        _curTime = 0;
        jumpDuration_ /= 2;
        height_ /= 2;
        ComputeHopCoefficients();
    } else {
        isMove = false;
        TaskManager::CreateTask(FlyToTarget(), true);
    }
}

// Runs on the task host, so it holds the coin weakly: a coin destroyed meanwhile ends it.
umbra::Routine GoldAnimation::FlyToTarget() {
    umbra::Ref<GoldAnimation> self = this;
    co_yield umbra::Wait::Seconds(delayFly);
    if (!self) co_return;
    umbra::Tweens::Move(self->GetTransform(), self->flyTraget, FlightSeconds).OnComplete([self] {
        // Tested again, because the coin may be destroyed during the flight.
        if (self && self->completeAction) self->completeAction(self->GetGameObject());
    });
}
