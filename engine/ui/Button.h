#pragma once
// A control that runs its click listeners when a finger goes down and lifts on it without dragging,
// while it is interactable.
#include "engine/ui/HandlerList.h"
#include "engine/ui/Selectable.h"

namespace umbra {

class Button : public Selectable, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& eventData) override;
    /// Clicks it from code, with the same checks as a finger's click.
    void Press();

    HandlerList<> onClick;
};

} // namespace umbra
