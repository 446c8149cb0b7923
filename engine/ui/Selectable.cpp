/*
 * Turns pointer events and the interactable flag into a selection state, and that state into a
 * tint multiplied onto the target graphic's colour. Handlers record whether the pointer is down
 * and inside, then EvaluateAndTransition either applies the new tint at once or sets up a fade
 * that Update advances each frame. Both ways end in ApplyTint, which keeps the graphic's own
 * colour apart from the tinted one it writes.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace umbra {
namespace {

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    // Forgetting the press keeps the control from showing as pressed if it is turned on again
    // while the finger is still down.
    if (!interactable_) pointerDown_ = false;
    EvaluateAndTransition(true);
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
    // The order matters: disabled hides everything else, and pressed comes before highlighted
    // because a pressed control also has the pointer inside.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetGameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    EventSystem::Get();
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = false;
    ApplyTint(TintOf(SelectionState::Normal));
    // Ends a fade in progress, so Update does not carry it on over the normal tint after the
    // control is enabled again.
    fadeLength_ = 0;
}

void Selectable::Update() {
    // This also covers a fade length of 0, which would otherwise be a divisor below.
    if (fadeElapsed_ >= fadeLength_) return;
    // Capped so the last step lands exactly on the target: 0.09 s into a 0.1 s fade, a 0.016 s
    // frame gives 0.1 and a fraction of 1.
    fadeElapsed_ = std::min(fadeLength_, fadeElapsed_ + Engine::Current().DeltaTime());
    ApplyTint(math::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / fadeLength_));
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared even when the control takes no input, unlike the press, so no press outlives its
    // release.
    pointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    // The press is kept: a held finger that slides off shows the normal tint, and sliding back
    // shows pressed again.
    pointerInside_ = false;
    EvaluateAndTransition(false);
}

Color Selectable::TintOf(SelectionState state) const {
    Color tint;
    switch (state) {
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    // A multiplier above 1 brightens up to the cap, alpha included: 0.784 times 1.5 is 1.176,
    // written as 1.
    return {std::min(1.0f, tint.r * m), std::min(1.0f, tint.g * m), std::min(1.0f, tint.b * m), std::min(1.0f, tint.a * m)};
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (transition != Transition::ColorTint) return;
    Color target = TintOf(CurrentSelectionState());
    if (instant || colors.fadeDuration <= 0 || !IsActiveAndEnabled()) {
        fadeLength_ = 0;
        ApplyTint(target);
        return;
    }
    // Starting from the tint shown now, not from the last state's colour, lets a fade interrupted
    // halfway turn without a jump.
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeElapsed_ = 0;
    fadeLength_ = colors.fadeDuration;
}

void Selectable::ApplyTint(const Color& tint) {
    // Recorded even when there is no graphic to write to, since the next fade starts from it.
    tint_ = tint;
    Graphic* graphic = targetGraphic.Get();
    if (!graphic || transition != Transition::ColorTint) return;
    // A colour that differs from the one written here was set by someone else: it is the new base.
    if (!tinting_ || graphic->color != applied_) baseColor_ = graphic->color;
    tinting_ = true;
    // Multiplying from the base each time keeps tints from piling up: base red 0.5 under tint
    // 0.784 gives 0.392, and going back to tint 1 gives 0.5 again.
    applied_ = Multiply(baseColor_, tint);
    graphic->color = applied_;
}

// Setting "interactable" here updates the tint at once, while the colour, multiplier and duration
// setters only store their value, which shows from the next transition on.
UMBRA_COMPONENT(Selectable) {
    r.Base<UIBehaviour>()
        .Property<bool>("interactable", [](const Selectable& s) { return s.Interactable(); },
                        [](Selectable& s, bool v) { s.SetInteractable(v); })
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Property<Color>("normalColor", [](const Selectable& s) { return s.colors.normalColor; },
                         [](Selectable& s, Color c) { s.colors.normalColor = c; })
        .Property<Color>("highlightedColor", [](const Selectable& s) { return s.colors.highlightedColor; },
                         [](Selectable& s, Color c) { s.colors.highlightedColor = c; })
        .Property<Color>("pressedColor", [](const Selectable& s) { return s.colors.pressedColor; },
                         [](Selectable& s, Color c) { s.colors.pressedColor = c; })
        .Property<Color>("disabledColor", [](const Selectable& s) { return s.colors.disabledColor; },
                         [](Selectable& s, Color c) { s.colors.disabledColor = c; })
        .Property<float>("colorMultiplier", [](const Selectable& s) { return s.colors.colorMultiplier; },
                         [](Selectable& s, float v) { s.colors.colorMultiplier = v; })
        .Property<float>("fadeDuration", [](const Selectable& s) { return s.colors.fadeDuration; },
                         [](Selectable& s, float v) { s.colors.fadeDuration = v; });
}

} // namespace umbra
