#include "engine/platform/AppHost.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Headless.h"
#include "engine/render/RenderWorld.h"

namespace umbra {
namespace {

constexpr float HeadlessFrameTime = 1.0f / 60.0f;
// While paused nothing is drawn; the loop only needs to notice the way back.
constexpr int PausedWaitMs = 100;

} // namespace

AppHost::~AppHost() {
    Close();
}

bool AppHost::Open(const HostConfig& config) {
    config_ = config;
    framesRun_ = 0;
    finished_ = false;
    screenshotSaved_.reset();
    config_.window.drawn = config_.render;
    if (config_.window.headless) platform::SelectHeadlessDrivers();
    if (!config_.placementFile.empty() && !config_.window.placement)
        config_.window.placement = WindowPlacement::Load(config_.placementFile);
    if (!window_.Open(config_.window)) return false;
    if (!config_.window.headless)
        pacer_ = std::make_unique<FramePacer>(config_.framesPerSecond, window_.HasVsync());
    return true;
}

void AppHost::Close() {
    Detach();
    pacer_.reset();
    if (window_.Handle() && !config_.placementFile.empty()) window_.Placement().Save(config_.placementFile);
    window_.Close();
}

void AppHost::Attach(Engine& engine) {
    Detach();
    engine_ = &engine;
    lifecycle_ = std::make_unique<Lifecycle>(engine);
    if (config_.render) engine.Service<RenderWorld>().SetRenderer(window_.Renderer());
    TellInputTheScreenSize();
}

void AppHost::Detach() {
    if (!engine_) return;
    lifecycle_->SendQuit();
    // The world renderer frees its textures while the SDL renderer they belong to still exists.
    if (Engine::Exists()) engine_->Service<RenderWorld>().SetRenderer(nullptr);
    lifecycle_.reset();
    engine_ = nullptr;
}

bool AppHost::Run() {
    while (RunFrame()) {
    }
    if (engine_ && engine_->RunFailed()) return false;
    if (config_.screenshot.empty()) return true;
    if (!screenshotSaved_)
        log::Error("The run ended without a last frame to capture (it quit while paused, or ran no frames), "
                   "so there is no screenshot for '" +
                   config_.screenshot.string() + "'");
    return screenshotSaved_.value_or(false);
}

bool AppHost::RunFrame() {
    if (!engine_) {
        log::Error("AppHost::RunFrame: no engine is attached");
        return false;
    }
    if (finished_ || (config_.frames && framesRun_ >= *config_.frames)) return false;
    PumpEvents();
    if (lifecycle_->IsPaused()) {
        // Quitting from the background: there is no surface to draw a last frame into.
        if (lifecycle_->QuitRequested()) return false;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, PausedWaitMs)) Dispatch(event);
        if (pacer_) pacer_->Reset();
        return true;
    }
    bool last = IsLastFrame();
    engine_->Tick(FrameTime());
    FinishFrame(last);
    ++framesRun_;
    finished_ = last;
    return !last;
}

bool AppHost::IsLastFrame() const {
    return lifecycle_->QuitRequested() || engine_->RunFailed() ||
           (config_.frames && framesRun_ + 1 >= *config_.frames);
}

void AppHost::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Dispatch(event);
}

void AppHost::Dispatch(const SDL_Event& event) {
    lifecycle_->HandleEvent(event);
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // SDL lays the drawing back over the whole window after a resize.
        window_.FitPicture();
        TellInputTheScreenSize();
    }
    if (HandleWindowKey(event)) return;
    engine_->Service<Input>().HandleEvent(event);
}

// F11 and Alt+Enter belong to the window, as in every desktop game; the game never sees them.
bool AppHost::HandleWindowKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
    if (key != SDLK_F11 && !altEnter) return false;
    window_.ToggleFullscreen();
    TellInputTheScreenSize();
    return true;
}

void AppHost::TellInputTheScreenSize() {
    // Mouse events come in window units, the picture in pixels; on high-density screens they differ.
    SDL_Point pixels = window_.PixelSize(), units = window_.Size();
    SDL_Rect picture = window_.PictureRect();
    Input& input = engine_->Service<Input>();
    input.SetScreenSize(pixels.x, pixels.y, units.x, units.y);
    input.SetPictureArea(picture.x, picture.y, picture.w, picture.h);
}

float AppHost::FrameTime() {
    float measured = pacer_ ? static_cast<float>(pacer_->NextFrame()) : HeadlessFrameTime;
    return config_.fixedDeltaTime.value_or(measured);
}

void AppHost::FinishFrame(bool last) {
    if (!config_.render) return;
    // The engine's render phase has drawn the world into the window's renderer; whatever goes over the
    // world is drawn here, then the frame is captured (before presenting, which leaves the back buffer
    // undefined) and shown.
    if (last && !config_.screenshot.empty()) screenshotSaved_ = window_.SaveFrame(config_.screenshot);
    window_.Present();
}

} // namespace umbra
