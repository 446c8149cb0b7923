// Costs of the frame subsystem's hot paths: raising an event, stepping routines, running tasks.
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/frame/EventManager.h"
#include "game/frame/TaskManager.h"

#include <benchmark/benchmark.h>

namespace {

// Sums the payloads it receives; Hear reads an int32_t, so the event is raised with exactly that
// type.
struct Listener {
    int heard = 0;
    void Hear(const EventData& data) { heard += data.As<int32_t>(); }
};

void BM_EventDispatch(benchmark::State& state) {
    std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
    // Each registration keeps a pointer to a vector element, so the vector is sized up front and
    // must not grow before the removal below.
    for (auto& l : listeners) EventManager::Add("bench.event", {&l, &Listener::Hear});
    for (auto _ : state) EventManager::Call("bench.event", int32_t{1});
    for (auto& l : listeners) EventManager::Remove("bench.event", {&l, &Listener::Hear});
    // One item is one delivery: 1000 iterations with 30 listeners count as 30000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventDispatch)->Arg(1)->Arg(10)->Arg(30);

struct Host : umbra::Behaviour {};

// Never finishes, so the number of live routines stays constant while timing. The counter is held
// by reference and must outlive every step.
umbra::Routine EveryFrame(int& steps) {
    while (true) {
        ++steps;
        co_yield umbra::Wait::Frame();
    }
}

void BM_RoutineStepping(benchmark::State& state) {
    umbra::log::SetEchoToPlatform(false);
    umbra::Engine engine;
    Host* host = umbra::GameObject::Create("host")->AddComponent<Host>();
    int steps = 0;
    for (int i = 0; i < state.range(0); ++i) host->StartRoutine(EveryFrame(steps));
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    // Counts one step per routine per tick, making the rates for 100 and 1000 routines comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineStepping)->Arg(100)->Arg(1000);

// Runs the same coroutine as BM_RoutineStepping but through TaskManager, so equal arguments show
// what the task layer costs.
void BM_TaskStepping(benchmark::State& state) {
    umbra::log::SetEchoToPlatform(false);
    umbra::Engine engine;
    int steps = 0;
    for (int i = 0; i < state.range(0); ++i) TaskManager::CreateTask(EveryFrame(steps), true);
    for (auto _ : state) engine.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TaskStepping)->Arg(100)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
