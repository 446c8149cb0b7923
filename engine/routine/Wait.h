#pragma once
// What a routine waits for when it yields: the next frame, some seconds of game time, or an operation.
#include "engine/routine/AsyncOperation.h"

namespace umbra {

struct Wait {
    enum class Kind { Frame, Seconds, Operation };
    Kind kind = Kind::Frame;
    float seconds = 0;
    AsyncOperationPtr operation;

    /// Resume in the next frame.
    static Wait Frame() { return {}; }
    /// Resume in the first frame at least this many seconds of game time after the yield.
    static Wait Seconds(float s) { return {Kind::Seconds, s, nullptr}; }
    /// Resume in the first frame after the operation is done.
    static Wait For(AsyncOperationPtr op) { return {Kind::Operation, 0, std::move(op)}; }
};

} // namespace umbra
