#include "engine/platform/Headless.h"

#include <SDL.h>

namespace umbra::platform {

void SelectHeadlessDrivers() {
    // Override, not default: a headless run must never open a window because the shell that started
    // it happens to name a display driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Sound is silent unless the shell names a driver on purpose: SDL_AUDIODRIVER=disk writes what the
    // game plays to a file, which is how a headless run is heard.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
}

} // namespace umbra::platform
