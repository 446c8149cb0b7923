#pragma once
// One finger on the screen as a frame sees it. Positions are pixels with the origin at the bottom left.
#include "engine/core/Math.h"

namespace umbra {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0; // small and stable while the finger is down; reused after it lifts
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0}; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

/// The lower-case name of a phase ("began", "moved" …), as scripts write it.
const char* PhaseName(TouchPhase phase);

} // namespace umbra
