#include "engine/routine/Routine.h"

namespace umbra {

bool Routine::Step() {
    if (Done()) return false;
    handle_.resume();
    if (auto failure = handle_.promise().failure) {
        handle_.promise().failure = nullptr;
        std::rethrow_exception(failure);
    }
    return !handle_.done();
}

} // namespace umbra
