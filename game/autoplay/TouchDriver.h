#pragma once
// The built-in player's finger: taps at screen points, handed to the input service as a device of its
// own, so the game (and a recording of the run) sees them as it sees a person's.
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <cstdint>

namespace umbra::game {

class TouchDriver {
public:
    /// The device number of the player's finger, beside the mouse's and the replay script's.
    static constexpr int64_t kDevice = -3;
    /// Frames from one tap's touch-down to the next: down, lift, and one frame with no finger, so no two
    /// taps ever run into one another.
    static constexpr int64_t kFramesPerTap = 3;

    /// Whether a tap may start on this frame (the last one has lifted).
    bool Free(int64_t frame) const { return frame >= lastTap_ + kFramesPerTap; }
    /// Puts the finger down at the point and lifts it again; the input applies the lift one frame after
    /// the touch-down, so the game sees one frame of each. False (and no touch) while the last tap runs.
    bool Tap(Input& input, Vector2 point, int64_t frame);

private:
    int64_t lastTap_ = -kFramesPerTap;
};

} // namespace umbra::game
