/*
 * Passes a press or release on the button through an interactable check to a scale tween on this
 * object's transform, each tween taking half of duration.
 */
#include "game/ui/widgets/ButtonPress.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

UMBRA_COMPONENT(ButtonPress) {
    r.Base<umbra::Behaviour>()
        .Field("from", &ButtonPress::from)
        .Field("to", &ButtonPress::to)
        .Field("duration", &ButtonPress::duration);
}

umbra::Button* ButtonPress::Btn() {
    // The lookup runs again on each call until a button is found; one assigned beforehand is used
    // as it is.
    if (!button) button = GetComponent<umbra::Button>();
    return button.Get();
}

bool ButtonPress::TakesInput() {
    umbra::Button* b = Btn();
    return b && b->Interactable();
}

void ButtonPress::OnPointerDown() {
    if (TakesInput()) PlayForward();
}

void ButtonPress::OnPointerUp() {
    if (TakesInput()) PlayBackward();
}

// A release during the swell starts its own tween beside it; being later, it has the last word.
void ButtonPress::PlayForward() { umbra::Tweens::Scale(GetTransform(), to, duration * 0.5f); }

// With the default duration of 1 the way back takes 0.5 seconds.
void ButtonPress::PlayBackward() { umbra::Tweens::Scale(GetTransform(), from, duration * 0.5f); }

void ButtonPress::OnPointerDown(umbra::PointerEventData& /*eventData*/) { OnPointerDown(); }

void ButtonPress::OnPointerUp(umbra::PointerEventData& /*eventData*/) { OnPointerUp(); }
