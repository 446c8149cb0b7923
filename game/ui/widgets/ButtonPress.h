#pragma once
// A button that swells while pressed and shrinks back when let go, as long as it takes input.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"

class ButtonPress : public umbra::Behaviour, public umbra::IPointerDownHandler, public umbra::IPointerUpHandler {
public:
    umbra::Vector3 from{1, 1, 1};
    umbra::Vector3 to{1.2f, 1.2f, 1.2f};
    /// Seconds of a press and a release together.
    float duration = 1;
    umbra::Ref<umbra::Button> button;

    /// The button on the same object, found on first use; nullptr when there is none.
    umbra::Button* Btn();

    void OnPointerDown();
    void OnPointerUp();
    /// Swells to the pressed scale.
    void PlayForward();
    /// Shrinks back to the resting scale.
    void PlayBackward();

    /// Pointer events on the button's object reach the operations above.
    void OnPointerDown(umbra::PointerEventData& eventData) override;
    void OnPointerUp(umbra::PointerEventData& eventData) override;

private:
    bool TakesInput();
};
