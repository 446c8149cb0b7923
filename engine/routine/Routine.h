#pragma once
// A resumable routine: a C++20 coroutine that yields Wait instructions. The owner steps it; the routine
// does nothing until stepped.
#include "engine/memory/BlockPool.h"
#include "engine/routine/Wait.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace umbra {

class Routine {
public:
    struct promise_type {
        Wait current;
        std::exception_ptr failure;

        // Play starts and ends routines all the time (a watcher per order a guard is given), so their
        // frames are recycled rather than asked of the heap each time.
        static void* operator new(std::size_t size) { return blockpool::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { blockpool::Give(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Wait wait) {
            current = std::move(wait);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    /// Runs the routine up to its next yield; false once it has ended. A failure inside it is rethrown.
    bool Step();
    /// The wait the routine yielded last.
    const Wait& Current() const { return handle_.promise().current; }
    bool Done() const { return !handle_ || handle_.done(); }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

/// A weak handle to a running routine; stale once the routine ended or was stopped.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace umbra
