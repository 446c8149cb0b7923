#pragma once
// The application around the engine: the window, the frame loop and its pacing, and SDL's events
// turned into the engine's application moments. One frame, in RunFrame, is: events, the engine's
// frame (which draws the world), then the picture is finished and presented.
#include "engine/platform/FramePacer.h"
#include "engine/platform/Lifecycle.h"
#include "engine/platform/Window.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace umbra {

class Engine;

struct HostConfig {
    WindowConfig window;
    /// Every frame lasts this long in game time; none: the measured time in a window, 1/60 s headless.
    std::optional<float> fixedDeltaTime;
    /// Stop after this many frames; none: run until asked to quit.
    std::optional<long> frames;
    /// Write the last frame here as PNG; empty: no screenshot.
    std::filesystem::path screenshot;
    double framesPerSecond = 60;
    /// False: frames run without drawing or presenting; the engine's world renderer gets no target.
    bool render = true;
    /// Where the window's place and size are kept between runs; empty: neither read nor written.
    std::filesystem::path placementFile;
};

class AppHost {
public:
    AppHost() = default;
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    /// Opens the window (headless: on the offscreen driver, with dummy audio); false on failure.
    bool Open(const HostConfig& config);
    /// Detaches the engine and closes the window.
    void Close();
    /// Gives the engine the window to draw into and starts reporting application moments to it.
    void Attach(Engine& engine);
    /// Sends the quit moment if it has not gone out and takes the window back from the engine.
    void Detach();

    /// Runs frames until quit or the frame count; false when the asked-for screenshot was not written.
    bool Run();
    /// Runs one frame (or, while paused, waits a little for events); false once the loop should end.
    bool RunFrame();

    Window& GetWindow() { return window_; }
    /// The attached engine's lifecycle; nullptr while none is attached.
    Lifecycle* GetLifecycle() { return lifecycle_.get(); }
    long FramesRun() const { return framesRun_; }

private:
    void PumpEvents();
    void Dispatch(const SDL_Event& event);
    void TellInputTheScreenSize();
    bool HandleWindowKey(const SDL_Event& event);
    float FrameTime();
    void FinishFrame(bool last);
    bool IsLastFrame() const;

    HostConfig config_;
    Window window_;
    std::unique_ptr<FramePacer> pacer_;
    std::unique_ptr<Lifecycle> lifecycle_;
    Engine* engine_ = nullptr;
    long framesRun_ = 0;
    bool finished_ = false;
    std::optional<bool> screenshotSaved_; // none until the last frame was captured (or not)
};

} // namespace umbra
