#pragma once
// A scrollbar that comes to rest on one of five stops (0, 0.25, 0.5, 0.75, 1): let go, it glides to the
// nearest; five stop buttons send it to theirs. The finger drags it freely while down.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "game/frame/MonoBase.h"

#include <vector>

class SliderControl : public MonoBase, public umbra::IPointerDownHandler, public umbra::IPointerUpHandler {
public:
    /// Seconds the glide to a stop takes, roughly.
    static constexpr float SMOOTH_TIME = 0.2f;

    umbra::Ref<umbra::Scrollbar> m_Scrollbar;
    /// The list the bar scrolls; kept for the template, the stops act on the bar alone.
    umbra::Ref<umbra::ScrollRect> m_ScrollRect;
    /// The buttons of the stops, first to fifth; each sends the bar to its stop.
    std::vector<umbra::Ref<umbra::Button>> stopButtons;
    float mTargetValue = 0;
    bool mNeedMove = false;
    /// Velocity of the glide.
    float mMoveSpeed = 0;

    /// The finger took the bar: it moves freely.
    void OnPointerDown();
    /// The finger let go: glide to the nearest stop.
    void OnPointerUp();
    /// Glides to stop 1 to 5.
    void OnButtonClick(int value);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Pointer events on the bar's object reach the operations above.
    void OnPointerDown(umbra::PointerEventData& eventData) override;
    void OnPointerUp(umbra::PointerEventData& eventData) override;

private:
    std::vector<umbra::ListenerId> stopListeners_;
};
