/*
 * Reads the calling thread's processor clock and turns the times summed over a run into benchmark
 * counters.
 */
#include "bench/support/InTurn.h"

#include <time.h>

namespace umbra::bench {

std::chrono::nanoseconds InTurn::ThreadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void InTurn::Report(benchmark::State& state) const {
    // Report belongs after the loop, with one frame of each kind per iteration: 500 ms over 200
    // iterations gives 2.5.
    const double frames = static_cast<double>(state.iterations());
    auto perFrame = [frames](std::chrono::nanoseconds spent) {
        return std::chrono::duration<double, std::milli>(spent).count() / frames;
    };
    auto ratio = [](std::chrono::nanoseconds a, std::chrono::nanoseconds b) {
        // Converted before dividing, because whole-number division would turn 3 over 2 into 1.
        return static_cast<double>(a.count()) / static_cast<double>(b.count());
    };
    state.counters["oursMs"] = perFrame(ours_.wall);
    state.counters["bareMs"] = perFrame(bare_.wall);
    state.counters["oursCpuMs"] = perFrame(ours_.cpu);
    state.counters["bareCpuMs"] = perFrame(bare_.cpu);
    state.counters["ratio"] = ratio(ours_.wall, bare_.wall);
    state.counters["cpuRatio"] = ratio(ours_.cpu, bare_.cpu);
}

} // namespace umbra::bench
