/*
 * Tweens the object's position in local or world space, with timing and completion left to
 * TweenBase.
 */
#include "game/ui/tween/TweenPosition.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tween {

UMBRA_COMPONENT(TweenPosition) {
    r.Base<TweenBase>()
        .Field("from", &TweenPosition::from)
        .Field("to", &TweenPosition::to)
        .Field("isWorld", &TweenPosition::isWorld);
}

void TweenPosition::OnReset() {
    // The start point must be set in the same space PlayTween moves in, or the run would begin
    // elsewhere.
    if (isWorld)
        GetTransform()->SetPosition(from);
    else
        GetTransform()->SetLocalPosition(from);
}

umbra::Tween TweenPosition::PlayTween(bool isForward) {
    // Once _tweener is overwritten the old tween can no longer be stopped through it.
    OnStop();
    const umbra::Vector3& target = isForward ? to : from;
    _tweener = isWorld ? umbra::Tweens::Move(GetTransform(), target, duration)
                       : umbra::Tweens::LocalMove(GetTransform(), target, duration);
    return TweenBase::PlayTween(isForward);
}

} // namespace Tween
