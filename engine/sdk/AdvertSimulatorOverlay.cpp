/*
 * Turns the simulator's playback and banner state into rectangles and lines on the world renderer,
 * and turns presses into Close or Click calls. Layout, hit tests and drawing share bottom-left
 * coordinates, and only Painter flips them to SDL's top-left ones. Input and drawing each
 * recompute the same layout from the screen size, so nothing is cached between frames. Drive must
 * have set a simulator first; without one, both frame hooks return at once.
 */
#include "engine/sdk/AdvertSimulatorOverlay.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace umbra {
namespace {

// Segments a (top), b (top right), c (bottom right), d (bottom), e (bottom left), f (top left), g (middle).
constexpr std::array<uint8_t, 10> kDigitSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                    0x6D, 0x7D, 0x07, 0x7F, 0x6F};

struct Painter {
    SDL_Renderer* renderer;
    float screenHeight;

    // A rectangle's y is its lower edge while SDL wants the upper one, so its height is subtracted
    // too: on a screen 1000 high, y 40 with height 15 becomes SDL y 945.
    void Fill(const Rect& r, SDL_Color c) const {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        const SDL_FRect box{r.x, screenHeight - r.y - r.height, r.width, r.height};
        SDL_RenderFillRectF(renderer, &box);
    }
    void Line(Vector2 from, Vector2 to, SDL_Color c) const {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderDrawLineF(renderer, from.x, screenHeight - from.y, to.x, screenHeight - to.y);
    }
    // A seven-segment digit whose top-left corner is at the origin, so the countdown needs no font.
    void Digit(int digit, Vector2 topLeft, float height, SDL_Color c) const {
        const float w = height * 0.5f, t = std::max(2.0f, height * 0.12f), half = height * 0.5f;
        // The order matters: entry s is drawn when bit s of the digit's mask is set, so it must
        // stay a to g as in the table.
        const Rect segments[7] = {
            {topLeft.x, topLeft.y - t, w, t},                 // a
            {topLeft.x + w - t, topLeft.y - half, t, half},   // b
            {topLeft.x + w - t, topLeft.y - height, t, half}, // c
            {topLeft.x, topLeft.y - height, w, t},            // d
            {topLeft.x, topLeft.y - height, t, half},         // e
            {topLeft.x, topLeft.y - half, t, half},           // f
            {topLeft.x, topLeft.y - half - t * 0.5f, w, t},   // g
        };
        // The table is indexed unchecked, so callers must pass 0 to 9.
        for (int s = 0; s < 7; ++s)
            if (kDigitSegments[static_cast<size_t>(digit)] & (1u << s)) Fill(segments[s], c);
    }
};

Vector2 RendererSize(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

SDL_Renderer* WorldRenderer() {
    auto* world = Engine::Current().FindService<RenderWorld>();
    return world ? world->GetRenderer() : nullptr;
}

} // namespace

// Sizes follow the shorter side, so both orientations get the same button. On 1080 by 1920 the
// margin is 43.2, the button 129.6 and a digit 103.68 high. The countdown starts a tenth of a
// button below the button's top edge, which centres its digits on the button's height.
AdvertOverlayLayout AdvertOverlayLayout::For(Vector2 screen) {
    AdvertOverlayLayout layout;
    const float unit = std::min(screen.x, screen.y);
    const float margin = unit * 0.04f;
    const float button = std::max(32.0f, unit * 0.12f);
    layout.video = {0, 0, screen.x, screen.y};
    layout.closeButton = {screen.x - margin - button, screen.y - margin - button, button, button};
    layout.progressBar = {margin, margin, screen.x - 2 * margin, std::max(4.0f, unit * 0.015f)};
    layout.digitHeight = button * 0.8f;
    layout.countdownOrigin = {margin, screen.y - margin - button * 0.1f};
    return layout;
}

Rect AdvertOverlayLayout::BannerRect(Vector2 screen, const BannerState& banner) {
    // Points map to pixels as on a phone 360 points wide, and the banner never grows wider than the screen.
    const float scale = screen.x / 360.0f;
    // A 320 by 50 banner on a screen 1080 wide scales by 3 to 960 by 150, leaving 60 pixels each
    // side. Only the width is capped; the height keeps the plain scale.
    const float width = std::min(screen.x, banner.size.width * scale);
    const float height = banner.size.height * scale;
    const float y = banner.position == BannerPosition::Bottom ? 0 : screen.y - height;
    return {(screen.x - width) * 0.5f, y, width, height};
}

void AdvertSimulatorOverlay::Drive(AdvertSimulator* simulator) {
    simulator_ = simulator;
    if (simulator) {
        Input& input = Input::Get();
        // Both claims capture this overlay, so they must not be called once it is gone;
        // Drive(nullptr) takes them out. They look at the playback on each call, so they need no
        // update when an advert starts or ends.
        input.SetPointerClaim([this](Vector2 at) {
            return VideoShown() && AdvertOverlayLayout::For(Screen()).video.Contains(at);
        });
        // A real video answers the back key itself, and only with its close button once it has paid.
        input.SetKeyClaim([this] { return VideoShown(); });
    } else if (Input* input = Input::Find()) {
        input->SetPointerClaim(nullptr);
        input->SetKeyClaim(nullptr);
    }
}

bool AdvertSimulatorOverlay::VideoShown() const {
    return simulator_ && simulator_->Playback() && simulator_->Playback()->opened;
}

Vector2 AdvertSimulatorOverlay::Screen() const {
    const Input* input = Input::Find();
    const Vector2 screen = input ? input->ScreenSize() : Vector2{0, 0};
    // Falls back to the renderer's output size while the input has no usable size; with no
    // renderer either, the result is 0 by 0.
    return screen.x > 0 && screen.y > 0 ? screen : RendererSize(WorldRenderer());
}

void AdvertSimulatorOverlay::OnInput() {
    if (!simulator_) return;
    if (Input* input = Input::Find(); input && VideoShown()) {
        const AdvertOverlayLayout layout = AdvertOverlayLayout::For(Screen());
        for (const Touch& touch : input->ClaimedTouches()) {
            // Playback is checked again for each touch because an earlier one in this loop may
            // have closed the advert.
            if (touch.phase != TouchPhase::Began || !simulator_->Playback()) continue;
            if (layout.closeButton.Contains(touch.position))
                simulator_->Close();
            else
                simulator_->Click();
        }
    }
    // The game's time stands still under the video; the video's own runs on.
    simulator_->Advance(Engine::Current().RealDeltaTime());
}

void AdvertSimulatorOverlay::OnRender() {
    SDL_Renderer* renderer = simulator_ ? WorldRenderer() : nullptr;
    if (!renderer) return;
    const Vector2 screen = RendererSize(renderer);
    SDL_BlendMode previous;
    SDL_GetRenderDrawBlendMode(renderer, &previous);
    // The colours' alpha only takes effect with blending on; the previous mode is put back
    // afterwards so other drawing on this renderer is unaffected.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The banner goes first so that the video covers it.
    DrawBanner(renderer, screen);
    DrawAdvert(renderer, screen);
    SDL_SetRenderDrawBlendMode(renderer, previous);
}

void AdvertSimulatorOverlay::DrawAdvert(SDL_Renderer* renderer, Vector2 screen) const {
    const auto& playback = simulator_->Playback();
    if (!playback || !playback->opened) return;
    const Painter paint{renderer, screen.y};
    const AdvertOverlayLayout layout = AdvertOverlayLayout::For(screen);
    paint.Fill(layout.video, {12, 14, 24, 235});

    // Bands that drift with the playing time make it plain that the "video" runs or stands still.
    const float band = std::max(8.0f, screen.y / 12);
    // The pattern repeats every two bands, so the drift wraps there without a jump. With bands of
    // 160, 3 seconds give 480 mod 320 = 160. Starting two bands below the screen keeps the lower
    // edge covered at any drift.
    const float drift = std::fmod(static_cast<float>(playback->elapsedSeconds) * band, 2 * band);
    for (float y = -2 * band + drift; y < screen.y; y += 2 * band)
        paint.Fill({screen.x * 0.1f, y, screen.x * 0.8f, band}, {40, 70, 140, 160});

    // The cap at 1 keeps the bar within its track. For a length of 0 at time 0 the quotient is
    // NaN, and std::min with 1.0 first then returns 1.0, a full bar.
    const float progress =
        static_cast<float>(std::min(1.0, playback->elapsedSeconds / playback->lengthSeconds));
    Rect done = layout.progressBar;
    paint.Fill(layout.progressBar, {80, 80, 90, 255});
    done.width *= progress;
    paint.Fill(done, {250, 200, 60, 255});

    // Rounding up shows 5 for 4.2 seconds left, and 0 only once the video has finished. The
    // remaining time is not negative, so the text holds digits alone, as Digit needs.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(playback->RemainingSeconds())));
    Vector2 at = layout.countdownOrigin;
    for (char c : seconds) {
        paint.Digit(c - '0', at, layout.digitHeight, {255, 255, 255, 255});
        // A digit is half its height wide, so this step leaves a gap of a fifth of the height.
        at.x += layout.digitHeight * 0.7f;
    }

    const Rect& b = layout.closeButton;
    paint.Fill(b, {230, 230, 235, 255});
    const float inset = b.width * 0.25f;
    // Seven copies of each stroke, half a pixel apart, thicken the thin SDL lines into a visible
    // cross. Steps of 0.5 are exact in floating point, so the last pass at 1.5 is reached.
    for (float o = -1.5f; o <= 1.5f; o += 0.5f) {
        paint.Line({b.x + inset + o, b.y + inset}, {b.x + b.width - inset + o, b.y + b.height - inset},
                   {20, 20, 30, 255});
        paint.Line({b.x + inset + o, b.y + b.height - inset}, {b.x + b.width - inset + o, b.y + inset},
                   {20, 20, 30, 255});
    }
}

void AdvertSimulatorOverlay::DrawBanner(SDL_Renderer* renderer, Vector2 screen) const {
    const auto& banner = simulator_->Banner();
    if (!banner) return;
    const Painter paint{renderer, screen.y};
    const Rect strip = AdvertOverlayLayout::BannerRect(screen, *banner);
    paint.Fill(strip, {245, 245, 245, 255});
    // The border is what stays visible of the light strip around the smaller blue rectangle: 9
    // pixels for a strip 150 high, and at least 1.
    const float border = std::max(1.0f, strip.height * 0.06f);
    paint.Fill({strip.x + border, strip.y + border, strip.width - 2 * border, strip.height - 2 * border},
               {60, 110, 200, 255});
}

} // namespace umbra
