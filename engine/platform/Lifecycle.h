#pragma once
// What SDL's window and application events mean for the game: the engine's pause, focus and quit
// moments. Each moment is sent once per change, however many events report it (Android reports going
// to the background as an application event and again as window events).
#include <SDL.h>

namespace umbra {

class Engine;

class Lifecycle {
public:
    explicit Lifecycle(Engine& engine) : engine_(engine) {}

    /// Passes on the application meaning of an event, if it has one.
    void HandleEvent(const SDL_Event& event);
    /// Asks the frame loop to end; OnApplicationQuit goes out once, from SendQuit.
    void RequestQuit() { quitRequested_ = true; }
    /// Asks whatever runs the frame loop to end, from code that does not hold it (the game's own quit
    /// button): the request arrives as the platform's quit event, like closing the window.
    static void PostQuit();
    bool QuitRequested() const { return quitRequested_; }
    /// Sends the quit moment (once).
    void SendQuit();
    /// Minimised or in the background: no frames should run.
    bool IsPaused() const { return paused_; }
    bool HasFocus() const { return focused_; }

private:
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    Engine& engine_;
    bool paused_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    bool quitSent_ = false;
};

} // namespace umbra
