/*
 * Shared playback for the interface animations. OnEnable or a caller's play leads to Play, which
 * stores the completion action and calls the virtual PlayTween. An override there kills the old
 * tween, puts a new one in _tweener and calls this base version last, so that loops, delay and
 * ease land on the new tween. Disabling or destroying the component kills the run, and its action
 * is then not called.
 */
#include "game/ui/tween/TweenBase.h"

#include "engine/core/ComponentRegistry.h"

namespace Tween {

UMBRA_COMPONENT(TweenBase) {
    r.Base<umbra::Behaviour>()
        .Field("delay", &TweenBase::delay)
        .Field("duration", &TweenBase::duration)
        .Field("PlayStyle", &TweenBase::PlayStyle)
        .Field("TriggerType", &TweenBase::TriggerType)
        .Field("TriggerGroup", &TweenBase::TriggerGroup)
        .Field("isUseAnimationCurve", &TweenBase::isUseAnimationCurve)
        .Field("ease", &TweenBase::ease)
        .Field("AnimationCurve", &TweenBase::AnimationCurve)
        .Field("isSpeedBased", &TweenBase::isSpeedBased);
}

void TweenBase::OnEnable() {
    if (TriggerType != TriggerType::OnOpen) return;
    // A run starts from the property's current value, so without this reset a re-enabled object
    // would continue from where it was stopped.
    OnReset();
    PlayForward(nullptr);
}

void TweenBase::OnDisable() { OnStop(); }

// A completion must never reach a component that is gone.
void TweenBase::OnDestroy() { OnStop(); }

void TweenBase::PlayForward(std::function<void()> action) { Play(true, std::move(action)); }

void TweenBase::PlayBackwards(std::function<void()> action) { Play(false, std::move(action)); }

void TweenBase::Play(bool isForward, std::function<void()> action) {
    onComplete = std::move(action);
    PlayTween(isForward);
}

umbra::Tween TweenBase::PlayTween(bool /*isForward*/) {
    int loop = 0, loopType = 0;
    GetData(loop, loopType);
    // A loop count of 0 means one run and becomes 1 here; Loop gives -1 with Restart and PingPong
    // -1 with Yoyo, so those two never reach OnComplete.
    _tweener.SetLoops(loop == 0 ? 1 : loop, loopType == 1 ? umbra::LoopType::Yoyo : umbra::LoopType::Restart)
        .SetDelay(delay)
        .SetSpeedBased(isSpeedBased)
        .OnComplete([this] { OnComplete(); });
    if (isUseAnimationCurve)
        _tweener.SetEase(AnimationCurve);
    else
        _tweener.SetEase(ease);
    return _tweener;
}

void TweenBase::OnStop() {
    _tweener.Kill(false);
    _tweener = umbra::Tween();
}

void TweenBase::GetData(int& loop, int& loopType) const {
    loop = PlayStyle == PlayStyle::Once ? 0 : -1;
    loopType = PlayStyle == PlayStyle::PingPong ? 1 : 0;
}

void TweenBase::OnComplete() {
    // A copy, since the action may start another play that replaces the field while it runs.
    if (std::function<void()> action = onComplete) action();
}

} // namespace Tween
