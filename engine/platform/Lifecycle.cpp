/*
 * Turns SDL events into calls on the engine. Application events are sorted in HandleEvent and
 * window events in HandleWindowEvent; both end in SetPaused and SetFocused, which call the engine
 * only when the stored state changes. Quitting takes two steps: an event merely sets the request
 * flag, and SendQuit tells the engine.
 */
#include "engine/platform/Lifecycle.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <string>

namespace umbra {

void Lifecycle::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        RequestQuit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // Focus goes before the pause, and comes back after it, as players' code expects.
        SetFocused(false);
        SetPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        SetFocused(true);
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    default:
        break;
    }
}

void Lifecycle::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetFocused(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetFocused(false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Focus is left alone here; it follows its own window events.
        SetPaused(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        SetPaused(false);
        break;
    default:
        break;
    }
}

void Lifecycle::SendQuit() {
    if (quitSent_) return;
    // Set before the call, so a SendQuit made from inside the quit moment returns at once.
    quitSent_ = true;
    engine_.SendApplicationQuit();
}

void Lifecycle::SetPaused(bool paused) {
    // After a background event has paused the game, a minimise event finds paused_ already true
    // and sends nothing.
    if (paused_ == paused) return;
    paused_ = paused;
    engine_.SendApplicationPause(paused);
}

void Lifecycle::SetFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    engine_.SendApplicationFocus(focused);
}

void Lifecycle::PostQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so the local one may go out of scope.
    if (SDL_PushEvent(&quit) < 0) log::Error(std::string("The quit request was lost: ") + SDL_GetError());
}

} // namespace umbra
