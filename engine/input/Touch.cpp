/*
 * Maps each touch phase to a string literal, which callers must not free.
 */
#include "engine/input/Touch.h"

namespace umbra {

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Canceled:
        return "canceled";
    }
    // Reached only when the value matches no enumerator, as after a bad cast.
    return "unknown";
}

} // namespace umbra
