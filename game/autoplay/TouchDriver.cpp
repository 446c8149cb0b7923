/*
 * Queues a tap's touch-down and lift together; after a tap on frame 10, the next is accepted from
 * frame 13.
 */
#include "game/autoplay/TouchDriver.h"

namespace umbra::game {

bool TouchDriver::Tap(Input& input, Vector2 point, int64_t frame) {
    if (!Free(frame)) return false;
    input.Push({kDevice, 0, TouchPhase::Began, point});
    input.Push({kDevice, 0, TouchPhase::Ended, point});
    lastTap_ = frame;
    return true;
}

} // namespace umbra::game
