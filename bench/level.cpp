// Costs that grow with the size of a level: cloning a 2,000-object level template into the live scene,
// destroying it again, and a frame of many behaviours of which only a few do work every frame.
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoadOperation.h"
#include "engine/physics/BoxCollider.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace umbra;

constexpr int LevelObjects = 2000;
constexpr int ObjectsPerRoom = 50;
constexpr float Frame = 1.0f / 60.0f;

// A behaviour that only reacts to moments (a switch, a pickup): it has no per-frame work.
struct Prop : Behaviour {
    int touched = 0;
};

// A behaviour with per-frame work, like a guard or a moving platform.
struct Walker : Behaviour {
    float travelled = 0;
    void Update() override { travelled += Engine::Current().DeltaTime(); }
};

// A root with rooms of props under it; every prop carries a behaviour and every other one a collider,
// so cloning and destroying pass through the physics world as a real level does.
GameObject* BuildLevelTemplate(Engine& engine) {
    Scene* templates = engine.TemplateScene();
    GameObject* root = engine.CreateGameObject("Level", templates);
    GameObject* room = nullptr;
    for (int i = 1; i < LevelObjects; ++i) {
        bool opensRoom = (i - 1) % ObjectsPerRoom == 0;
        GameObject* object = engine.CreateGameObject(opensRoom ? "Room" : "Prop", templates);
        object->GetTransform()->SetParent((opensRoom ? root : room)->GetTransform(), false);
        object->GetTransform()->SetLocalPosition({float(i % 7), 0, float(i % 11)});
        if (opensRoom) {
            room = object;
            continue;
        }
        object->AddComponent<Prop>();
        if (i % 2 == 0) object->AddComponent<BoxCollider>();
    }
    return root;
}

void BM_InstantiateLevel(benchmark::State& state) {
    log::SetEchoToPlatform(false);
    Engine engine;
    GameObject* level = BuildLevelTemplate(engine);
    for (auto _ : state) {
        GameObject* copy = engine.Instantiate(level);
        state.PauseTiming();
        engine.Destroy(copy);
        engine.Tick(Frame);
        state.ResumeTiming();
    }
    state.counters["objects"] = LevelObjects;
}
BENCHMARK(BM_InstantiateLevel)->Unit(benchmark::kMillisecond);

// Destroy is deferred, so the figure is the call plus the frame that carries it out.
void BM_DestroyLevel(benchmark::State& state) {
    log::SetEchoToPlatform(false);
    Engine engine;
    GameObject* level = BuildLevelTemplate(engine);
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* copy = engine.Instantiate(level);
        engine.Tick(Frame);
        state.ResumeTiming();
        engine.Destroy(copy);
        engine.Tick(Frame);
    }
    state.counters["objects"] = LevelObjects;
}
BENCHMARK(BM_DestroyLevel)->Unit(benchmark::kMillisecond);

// A frame of 200 walkers among range(0) idle props; compare Arg(1800) against Arg(0).
void BM_FrameOfWalkersAmongProps(benchmark::State& state) {
    log::SetEchoToPlatform(false);
    Engine engine;
    const int walkers = 200;
    const auto props = static_cast<int>(state.range(0));
    for (int i = 0; i < walkers + props; ++i) {
        GameObject* object = GameObject::Create("Actor");
        // Spread the walkers among the props, as they are spread through a level.
        if (props > 0 && i % ((walkers + props) / walkers) != 0)
            object->AddComponent<Prop>();
        else
            object->AddComponent<Walker>();
    }
    engine.Tick(Frame); // every behaviour has had its Start
    for (auto _ : state)
        engine.Tick(Frame);
    state.counters["behaviours"] = walkers + props;
}
BENCHMARK(BM_FrameOfWalkersAmongProps)->Arg(0)->Arg(1800)->Unit(benchmark::kMicrosecond);

// A scene file of range(0) roots, each with a prop and a child, loaded asynchronously at 60 frames a
// second; the frames counter is how long the loading screen shows.
void BM_LoadSceneOfRoots(benchmark::State& state) {
    log::SetEchoToPlatform(false);
    const auto roots = static_cast<int>(state.range(0));
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "umbra-bench-level";
    std::filesystem::create_directories(folder / "Scenes");
    {
        std::ofstream file(folder / "Scenes" / "Level.json");
        file << R"({"name": "Level", "objects": [)";
        for (int i = 0; i < roots; ++i)
            file << (i ? "," : "") << R"({"name": "r)" << i
                 << R"(", "components": [{"type": "Prop"}], "children": [{"name": "c"}]})";
        file << "]}";
    }
    std::filesystem::path previousRoot = Resources::Root();
    Resources::SetRoot(folder);
    int64_t frames = 0;
    {
        Engine engine;
        engine.SetBuildScenes({"Scenes/Level"});
        for (auto _ : state) {
            auto load = engine.LoadSceneAsync(0);
            for (frames = 0; !load->IsDone(); ++frames)
                engine.Tick(Frame);
        }
    }
    Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(folder);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_LoadSceneOfRoots)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

UMBRA_COMPONENT(Prop) {
    r.Base<Behaviour>().Field("touched", &Prop::touched);
}

BENCHMARK_MAIN();
