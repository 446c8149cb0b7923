// Making a level from its number when it is loaded: the map, every check the level compiler makes (its
// own navigation mesh and the routes to every spawn point and trigger box), the template, and placing it
// in the live scene, which builds the navigation mesh the level is played on. Made levels stop growing
// at the last step of their growth, so level 1000 is as large as they come.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateIO.h"
#include "game/gameplay/LevelMaker.h"
#include "game/gameplay/LevelNavMesh.h"

#include <benchmark/benchmark.h>

namespace {

using namespace umbra;

constexpr float Frame = 1.0f / 60.0f;

// The made rows past the table carry twelve guards; the map gives nine of them spawn points.
const levelmap::RowNeeds LargestRow{1000, 12};

void BM_MakeLevelMap(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(levelmap::MakeLevelMap(LargestRow.id, LargestRow, 0));
}
BENCHMARK(BM_MakeLevelMap)->Unit(benchmark::kMillisecond);

void BM_MakeAndBuildLargestMadeLevel(benchmark::State& state) {
    log::SetEchoToPlatform(false);
    Resources::SetRoot(UMBRA_ASSET_DIR);
    Engine engine;
    bool built = true;
    for (auto _ : state) {
        nlohmann::json made = levelmap::MakeLevelTemplate(LargestRow.id, LargestRow);
        GameObject* original = templates::Read(made, engine.TemplateScene(), "made");
        GameObject* level = engine.Instantiate(original);
        built = built && level->GetComponent<LevelNavMesh>()->HasMesh();
        state.PauseTiming();
        engine.Destroy(level);
        engine.Destroy(original);
        engine.Tick(Frame);
        state.ResumeTiming();
    }
    if (!built) state.SkipWithError("the made level's mesh did not build");
}
BENCHMARK(BM_MakeAndBuildLargestMadeLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
