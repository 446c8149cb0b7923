/*
 * Tweens the object's local rotation to one of two Euler angle sets, with the shared settings
 * applied by TweenBase.
 */
#include "game/ui/tween/TweenRotation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Tween {

UMBRA_COMPONENT(TweenRotation) {
    r.Base<TweenBase>().Field("from", &TweenRotation::from).Field("to", &TweenRotation::to);
}

void TweenRotation::OnReset() { GetTransform()->SetLocalEulerAngles(from); }

umbra::Tween TweenRotation::PlayTween(bool isForward) {
    OnStop();
    _tweener = umbra::Tweens::LocalRotate(GetTransform(), isForward ? to : from, duration);
    // Comes last because the base configures whatever _tweener holds by then.
    return TweenBase::PlayTween(isForward);
}

} // namespace Tween
