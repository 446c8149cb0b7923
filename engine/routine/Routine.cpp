#include "engine/routine/Routine.h"

namespace umbra {

bool Routine::Step() {
    if (Done()) return false;
    // The routine may start others while it runs, and the table holding this wrapper may move it
    // meanwhile: after resuming, only the frame (reached through a copy of the handle) is still ours.
    const std::coroutine_handle<promise_type> handle = handle_;
    handle.resume();
    if (auto failure = handle.promise().failure) {
        handle.promise().failure = nullptr;
        std::rethrow_exception(failure);
    }
    return !handle.done();
}

} // namespace umbra
