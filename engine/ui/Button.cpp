/*
 * Routes pointer clicks and clicks from code through one interactability check before listeners
 * run.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace umbra {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

UMBRA_COMPONENT(Button) { r.Base<Selectable>(); }

} // namespace umbra
