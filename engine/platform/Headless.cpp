#include "engine/platform/Headless.h"

#include <SDL.h>

namespace umbra::platform {

void SelectHeadlessDrivers() {
    // Override, not default: a headless run must never open a window because the shell that started
    // it happens to name a display driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

} // namespace umbra::platform
