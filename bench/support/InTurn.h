#pragma once
// Our frames and their bare counterparts timed in turn. On a loaded machine two separate runs may see
// different loads; frames of both taken in turn see the same, so their ratio is the fairer figure.
#include <benchmark/benchmark.h>

#include <chrono>

namespace umbra::bench {

class InTurn {
public:
    template <class Frame> void Ours(Frame&& frame) { Time(ours_, frame); }
    template <class Frame> void Bare(Frame&& frame) { Time(bare_, frame); }
    /// Per frame: oursMs and bareMs of wall time, oursCpuMs and bareCpuMs of this thread's processor
    /// time, and ratio and cpuRatio, ours over bare.
    void Report(benchmark::State& state) const;
    /// The calling thread's processor time so far.
    static std::chrono::nanoseconds ThreadCpuTime();

private:
    struct Spent {
        std::chrono::nanoseconds wall{};
        std::chrono::nanoseconds cpu{};
    };
    template <class Frame> static void Time(Spent& spent, Frame& frame) {
        auto wall = std::chrono::steady_clock::now();
        auto cpu = ThreadCpuTime();
        frame();
        spent.cpu += ThreadCpuTime() - cpu;
        spent.wall += std::chrono::steady_clock::now() - wall;
    }

    Spent ours_;
    Spent bare_;
};

} // namespace umbra::bench
