// Cost of advancing the tween manager by one frame with 500 running tweens: transform moves, look-ats,
// scales and getter/setter colours, as a busy level and its interface run them together.
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace umbra;

struct Tinted : Object {
    Color color;
};

void BM_AdvanceRunningTweens(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<Tinted> tints(static_cast<size_t>(count / 4 + 1));
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("mover")->GetTransform();
        float f = static_cast<float>(i);
        switch (i % 4) {
        case 0: Tweens::Move(t, {f, 0, 10}, 2).SetLoops(-1, LoopType::Yoyo); break;
        case 1: Tweens::LookAt(t, {10, 0, f}, 1.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine); break;
        case 2: Tweens::Scale(t, 2.0f, 1).SetLoops(-1, LoopType::Restart).SetEase(Ease::OutBounce); break;
        default: {
            Tinted* tint = &tints[static_cast<size_t>(i / 4)];
            Tweens::To(tint, [tint] { return tint->color; }, [tint](const Color& c) { tint->color = c; },
                       Color{0, 0, 0, 0}, 1)
                .SetLoops(-1, LoopType::Yoyo);
        }
        }
    }
    TweenManager& manager = TweenManager::Get();
    for (auto _ : state) manager.Advance(1.0f / 60);
    state.counters["tweens"] = manager.ActiveCount();
}
BENCHMARK(BM_AdvanceRunningTweens)->Arg(500)->Unit(benchmark::kMicrosecond);

// The game's pattern: every frame each walker kills its tweens and starts a new leg.
void BM_RestartLegsEveryFrame(benchmark::State& state) {
    Engine engine;
    std::vector<Transform*> walkers;
    for (int i = 0; i < state.range(0); ++i) walkers.push_back(GameObject::Create("walker")->GetTransform());
    TweenManager& manager = TweenManager::Get();
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        for (Transform* t : walkers) {
            Tweens::KillAll(t);
            Tweens::LookAt(t, {x, 0, 5}, 300).SetSpeedBased();
            Tweens::Move(t, {x, 0, 5}, 2).SetSpeedBased().SetEase(Ease::Linear);
        }
        manager.Advance(1.0f / 60);
    }
}
BENCHMARK(BM_RestartLegsEveryFrame)->Arg(20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
