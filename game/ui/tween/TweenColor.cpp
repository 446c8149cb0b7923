/*
 * Tweens a graphic's colour through a getter and a setter callback. Graphic() finds the target and
 * keeps it, and enabling, resetting and playing each ask it first. Without a target, Play returns
 * before the action is stored, so a caller must not wait for its completion.
 */
#include "game/ui/tween/TweenColor.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

namespace Tween {

UMBRA_COMPONENT(TweenColor) {
    r.Base<TweenBase>()
        .Field("from", &TweenColor::from)
        .Field("to", &TweenColor::to)
        .Field("graphic", &TweenColor::graphic);
}

umbra::Graphic* TweenColor::Graphic() {
    if (!graphic) graphic = GetComponent<umbra::Graphic>();
    return graphic.Get();
}

void TweenColor::OnEnable() {
    if (Graphic()) TweenBase::OnEnable();
}

void TweenColor::OnReset() {
    if (umbra::Graphic* target = Graphic()) target->SetColor(from);
}

void TweenColor::Play(bool isForward, std::function<void()> action) {
    if (Graphic()) TweenBase::Play(isForward, std::move(action));
}

umbra::Tween TweenColor::PlayTween(bool isForward) {
    // Killed first, so two tweens never drive one colour and the early return below hands back an
    // empty tween.
    OnStop();
    umbra::Graphic* target = Graphic();
    if (!target) return _tweener;
    // The callbacks outlive this call, so each holds its own copy of the reference.
    umbra::Ref<umbra::Graphic> ref(target);
    _tweener = umbra::Tweens::To(
        target, std::function<umbra::Color()>([ref] { return ref->GetColor(); }),
        std::function<void(const umbra::Color&)>([ref](const umbra::Color& c) { ref->SetColor(c); }),
        isForward ? to : from, duration);
    return TweenBase::PlayTween(isForward);
}

} // namespace Tween
