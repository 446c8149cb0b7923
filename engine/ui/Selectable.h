#pragma once
// Base of the interface controls a finger presses (buttons, scrollbars): whether it takes input, and a
// colour tint of its target graphic that follows its state (normal, highlighted while a finger is over
// it, pressed, disabled). The tint multiplies the graphic's own colour, so the colour a designer gave
// it (or that code sets later) is kept under the tint.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace umbra {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;
    /// Seconds a change of tint takes.
    float fadeDuration = 0.1f;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool Interactable() const { return interactable_; }
    /// Turns input on or off; the tint changes at once.
    void SetInteractable(bool interactable);
    /// Whether it takes input now.
    bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }
    SelectionState CurrentSelectionState() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic the tint goes to; the graphic on the same object when none is set.
    Ref<Graphic> targetGraphic;

protected:
    bool IsPressed() const { return IsActiveAndEnabled() && pointerDown_ && pointerInside_; }
    /// Brings the tint in line with the state, at once or over the fade duration.
    void EvaluateAndTransition(bool instant);

private:
    Color TintOf(SelectionState state) const;
    void ApplyTint(const Color& tint);

    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    Color tint_{1, 1, 1, 1};      // the tint on the graphic now
    Color fadeFrom_{1, 1, 1, 1};
    Color fadeTo_{1, 1, 1, 1};
    float fadeElapsed_ = 0;
    float fadeLength_ = 0;
    Color baseColor_{1, 1, 1, 1}; // the graphic's own colour, under the tint
    Color applied_{1, 1, 1, 1};   // what was last written to the graphic
    bool tinting_ = false;
};

} // namespace umbra
