#pragma once
// Puts the advert simulator on the screen: each frame it reads the finger (a press on the close button
// closes the advert, a press elsewhere on the video clicks it; while the video shows, the input leaves
// the fingers on it to the overlay alone, so nothing beneath is pressed), lets the frame's real time pass for the advert
// and, after the world, draws the video, its countdown, its progress and close button, and the banner,
// with plain SDL drawing on the world renderer's target.
#include "engine/core/EngineService.h"
#include "engine/core/Math.h"
#include "engine/sdk/AdvertSimulator.h"

#include <SDL.h>

namespace umbra {

/// Where the overlay's parts sit on a screen, in bottom-left pixels like the pointer.
struct AdvertOverlayLayout {
    Rect video;
    Rect closeButton;
    Rect progressBar;
    /// Top-left corner of the countdown digits and the height of one digit.
    Vector2 countdownOrigin;
    float digitHeight = 0;

    /// The layout for a screen of this size in pixels.
    static AdvertOverlayLayout For(Vector2 screen);
    /// The banner's strip, scaled from its points to the screen's width.
    static Rect BannerRect(Vector2 screen, const BannerState& banner);
};

class AdvertSimulatorOverlay final : public EngineService {
public:
    static constexpr ServiceRanks Ranks{.input = rank::ScreenOverlay, .render = rank::OverlayDrawing};

    /// Drives this simulator from now on, taking the fingers over its video; nullptr stops.
    void Drive(AdvertSimulator* simulator);
    AdvertSimulator* Driven() const { return simulator_; }

    /// Applies the finger's presses, then advances the advert by the frame's real time.
    void OnInput() override;
    /// Draws the advert and the banner over the world.
    void OnRender() override;

private:
    bool VideoShown() const;
    Vector2 Screen() const;
    void DrawAdvert(SDL_Renderer* renderer, Vector2 screen) const;
    void DrawBanner(SDL_Renderer* renderer, Vector2 screen) const;

    AdvertSimulator* simulator_ = nullptr;
};

} // namespace umbra
