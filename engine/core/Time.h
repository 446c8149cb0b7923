#pragma once
// Game time of the running engine: advanced once per frame by the frame's delta time.
#include <cstdint>

namespace umbra {

class Time {
public:
    /// Seconds of game time since the engine started, at the beginning of this frame.
    static double Now();
    /// Seconds since the previous frame (the fixed step inside fixed updates).
    static float DeltaTime();
    /// The fixed physics step in seconds.
    static float FixedDeltaTime();
    /// Frames begun since the engine started; the first frame is 1.
    static int64_t FrameCount();
};

} // namespace umbra
