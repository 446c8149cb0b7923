// Costs of navigation on a level of the game's size (20 by 40 with thirty obstacles): building the
// mesh at level load, planning the assassin's route with its edge clearance, and a frame of 30 guards.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationWorld.h"

#include <benchmark/benchmark.h>

namespace {

using namespace umbra;

NavMeshBuildInput Level() {
    NavMeshBuildInput input;
    input.grounds.push_back({{-10, -20}, {10, 20}});
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 4; ++column) {
            Vector2 at{-6.75f + 4.5f * column, -16 + 8.0f * row};
            input.boxes.push_back({at, {0.6f, 1.5f}, 20.0f * column, {0, 2}});
        }
    for (int i = 0; i < 10; ++i)
        input.circles.push_back({{-8 + 1.8f * i, -12 + 6.0f * (i % 5)}, 0.4f, {0, 2}});
    return input;
}

NavMeshBuildSettings Settings() {
    NavMeshBuildSettings settings;
    settings.agentRadius = 0.5f;
    return settings;
}

void BM_NavMeshBuild20x40(benchmark::State& state) {
    umbra::log::SetEchoToPlatform(false);
    NavMeshBuildInput input = Level();
    NavMeshBuildSettings settings = Settings();
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    if (state.range(1) > 0) settings.edgeMaxError = static_cast<float>(state.range(1)) / 100.0f;
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = NavMeshBuilder::Build(input, settings);
        polygons = mesh ? mesh->PolygonCount() : 0;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
}
// Arguments: cell size and contour error in hundredths (0: the default error). Levels are built with
// 10 and 13: their obstacles are axis-aligned boxes, which a coarser contour follows exactly.
BENCHMARK(BM_NavMeshBuild20x40)->Args({5, 0})->Args({10, 0})->Args({10, 13})->Unit(benchmark::kMillisecond);

// What the assassin does every frame while it walks: a route across the level, then every inner
// corner pushed off the nearest edge to a clearance of 1.
void BM_PathWithEdgeClearance(benchmark::State& state) {
    umbra::log::SetEchoToPlatform(false);
    Engine engine;
    engine.Service<NavigationWorld>().Build(Level(), Settings());
    NavMeshPath path;
    size_t corners = 0;
    for (auto _ : state) {
        NavMesh::CalculatePath({-8.5f, 0, -18.5f}, {8.5f, 0, 18.5f}, path);
        for (size_t i = 1; i + 2 < path.corners.size(); ++i) {
            NavMeshHit hit;
            if (NavMesh::FindClosestEdge(path.corners[i], hit) && hit.distance < 1.0f)
                path.corners[i] = hit.position + hit.normal * 1.0f;
        }
        corners = path.corners.size();
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_PathWithEdgeClearance)->Unit(benchmark::kMicrosecond);

// One frame of 30 patrolling guards; each is sent somewhere new when it arrives.
void BM_CrowdFrame30Agents(benchmark::State& state) {
    umbra::log::SetEchoToPlatform(false);
    Engine engine;
    engine.Service<NavigationWorld>().Build(Level(), Settings());
    Random::InitState(7);
    auto somewhere = [] { return Vector3{Random::Range(-9.0f, 9.0f), 0, Random::Range(-19.0f, 19.0f)}; };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* guard = engine.CreateGameObject("Guard");
        guard->GetTransform()->SetPosition(somewhere());
        agents.push_back(guard->AddComponent<NavMeshAgent>());
    }
    for (auto _ : state) {
        for (NavMeshAgent* agent : agents)
            if (!agent->HasPath() && !agent->PathPending()) agent->SetDestination(somewhere());
        engine.Tick(0.02f);
    }
}
BENCHMARK(BM_CrowdFrame30Agents)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
