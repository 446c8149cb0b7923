/*
 * Tweens the object's local scale, with the shared settings applied by TweenBase.
 */
#include "game/ui/tween/TweenScale.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tween {

UMBRA_COMPONENT(TweenScale) {
    r.Base<TweenBase>().Field("from", &TweenScale::from).Field("to", &TweenScale::to);
}

void TweenScale::OnReset() { GetTransform()->SetLocalScale(from); }

umbra::Tween TweenScale::PlayTween(bool isForward) {
    OnStop();
    // Only the end value is given, so playing backwards midway shrinks or grows from the scale
    // reached so far.
    _tweener = umbra::Tweens::Scale(GetTransform(), isForward ? to : from, duration);
    return TweenBase::PlayTween(isForward);
}

} // namespace Tween
