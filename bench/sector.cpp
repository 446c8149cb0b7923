// Thirty guards' vision fans rebuilt, one ray per degree of a 70-degree cone among obstacles and the
// other guards, as a level frame does. Counts heap allocations per frame: a steady frame makes none.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/gameplay/SectorDetect.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

// The replaced operator new hands out malloc's memory, so freeing it is right; GCC only sees new and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long long> allocations{0};

} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using namespace umbra;

constexpr int Guards = 30;
constexpr int Obstacles = 40;

Vector3 Somewhere() {
    return {Random::Range(-9.0f, 9.0f), 0, Random::Range(-19.0f, 19.0f)};
}

void BuildWalls() {
    for (int i = 0; i < Obstacles; ++i) {
        GameObject* wall = GameObject::Create("Wall");
        wall->SetTag("Obs");
        wall->GetTransform()->SetPosition(Somewhere());
        wall->GetTransform()->SetEulerAngles({0, Random::Range(0.0f, 180.0f), 0});
        auto* box = wall->AddComponent<BoxCollider>();
        box->size = {Random::Range(0.6f, 4.0f), 2, Random::Range(0.6f, 1.2f)};
        box->center = {0, 1, 0};
    }
}

EnemyDataItem WidestRow() {
    auto row = std::make_shared<LocalModels::Bean::Enemy_Item>();
    row->VisualAngle = 70;
    row->VisualDistance = 7;
    return EnemyDataItem(row);
}

void BM_SectorFans(benchmark::State& state) {
    log::SetEchoToPlatform(false);
    Engine engine;
    Random::InitState(5);
    BuildWalls();
    EnemyDataItem row = WidestRow();
    std::vector<Transform*> guards;
    for (int i = 0; i < Guards; ++i) {
        GameObject* guard = GameObject::Create("Guard");
        guard->SetTag("Enemy");
        guard->GetTransform()->SetPosition(Somewhere());
        guard->GetTransform()->SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
        guard->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
        guards.push_back(guard->GetTransform());
        GameObject* fan = GameObject::Create("SectorDetect");
        fan->AddComponent<MeshFilter>();
        fan->AddComponent<MeshRenderer>();
        fan->AddComponent<SectorDetect>()->Init(row, guard->GetTransform());
    }
    // The first frames size the fans' arrays and the physics world's lists.
    for (int i = 0; i < 3; ++i)
        engine.Tick(1.0f / 60);
    float step = 0.02f;
    long long before = allocations.load();
    for (auto _ : state) {
        for (Transform* guard : guards) {
            guard->Translate(guard->Forward() * step);
            guard->Rotate({0, 1, 0});
        }
        engine.Tick(1.0f / 60);
        step = -step;
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["allocsPerFrame"] = static_cast<double>(allocations.load() - before) / frames;
}
BENCHMARK(BM_SectorFans)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
