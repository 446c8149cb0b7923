// A typical frame (300 rotated sprites lying on the ground, 30 half-transparent fans of 90 triangles,
// and the full interface of bench/TypicalInterface.h) drawn offscreen at 720 × 1280 through the world
// renderer and the canvases, beside the very triangles they hand SDL replayed by bare SDL_RenderGeometry
// calls, one call per run of the same texture and clip. Each frame ends by reading one pixel back, so
// the time includes the rasterising and not only the queueing.
#include "bench/TypicalInterface.h"
#include "bench/support/GeometryRecording.h"
#include "bench/support/InTurn.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/platform/Headless.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasSystem.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace umbra;

constexpr int Width = 720;
constexpr int Height = 1280;
constexpr int SpriteCount = 300;
constexpr int FanCount = 30;
// One triangle per degree of the 90-degree fan, so the 30 fans together come to 2,700 triangles.
constexpr int FanTriangles = 90;

std::shared_ptr<Texture> Disc() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ABGR8888);
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The centre lies between texels 31 and 32, as a side of 64 has no middle texel. The
            // edge texel (0, 31) gives 992.25 + 0.25 = 992.5, under 1024, and is filled; the
            // corner (0, 0) gives 1984.5 and stays transparent.
            float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            // Indexing by y * 64 + x relies on rows without padding, which holds here: 64 pixels
            // of 4 bytes make a 256-byte row. Another width or pixel format would have to go
            // through the surface's pitch.
            pixels[y * 64 + x] = dx * dx + dy * dy < 32 * 32 ? 0xFF3080E0u : 0u;
        }
    return std::shared_ptr<Texture>(Texture::FromSurface(surface, "disc"));
}

// Builds a flat fan in the ground plane: vertex 0 is the hub and vertices 1 to 91 run along the
// rim, 92 in all. The rim has one vertex more than there are triangles, hence the inclusive loop
// bound.
Mesh Fan(float radius) {
    Mesh mesh;
    mesh.vertices.push_back({0, 0, 0});
    for (int i = 0; i <= FanTriangles; ++i) {
        // Angles are measured from +z towards +x: i = 0 gives -45 degrees, i = 45 points straight
        // along +z and i = 90 gives 45.
        float b = glm::radians(-45.0f + 90.0f * static_cast<float>(i) / FanTriangles);
        mesh.vertices.push_back({radius * std::sin(b), 0, radius * std::cos(b)});
    }
    // Starts at 1 because 0 is the hub; the last triangle is {0, 90, 91}, which uses the final rim
    // vertex.
    for (int i = 1; i <= FanTriangles; ++i)
        mesh.triangles.insert(mesh.triangles.end(), {0, i, i + 1});
    return mesh;
}

// A hidden window, an engine with the frame's objects and a camera looking down at a slant.
class Scene {
public:
    // If the window does not open, this returns early with no renderer and no engine, so callers
    // must check Ready() before anything else.
    Scene() {
        platform::SelectHeadlessDrivers();
        if (!window_.Open({.title = "bench",
                           .width = Width,
                           .height = Height,
                           .sizeIsDefault = false,
                           .headless = true}))
            return;
        renderer_ = window_.Renderer();
        engine_ = std::make_unique<Engine>();
        // The fixed seed gives every Scene the same layout, so the benchmarks below, each building
        // its own, draw the same picture.
        Random::InitState(3);
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform()->SetPosition({0, 14, -7});
        // Tilted 62 degrees down from a height of 14, the view's centre meets the ground 14 / tan
        // 62° ≈ 7.4 ahead, near z = 0.4, amid the scattered objects.
        eye->GetTransform()->SetEulerAngles({62, 0, 0});
        eye->AddComponent<Camera>();
        auto sprite = Sprite::WholeTexture(Disc(), "");
        sprite->pixelsPerUnit = 64;
        for (int i = 0; i < SpriteCount; ++i) {
            GameObject* object = GameObject::Create("Marker");
            object->GetTransform()->SetPosition(
                {Random::Range(-5.0f, 5.0f), 0.3f, Random::Range(-4.0f, 10.0f)});
            object->GetTransform()->SetEulerAngles({90, Random::Range(0.0f, 360.0f), 0});
            object->AddComponent<SpriteRenderer>()->SetSprite(sprite);
        }
        auto material = std::make_shared<Material>();
        material->color = {1, 0.9f, 0.2f, 0.45f};
        // All the fans share this one mesh and one material; only their transforms differ.
        auto fan = std::make_shared<Mesh>(Fan(4));
        for (int i = 0; i < FanCount; ++i) {
            GameObject* object = GameObject::Create("Sector");
            object->GetTransform()->SetPosition(
                {Random::Range(-4.0f, 4.0f), 0.1f, Random::Range(-3.0f, 9.0f)});
            object->GetTransform()->SetEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
            object->AddComponent<MeshFilter>()->SetSharedMesh(fan);
            auto* renderer = object->AddComponent<MeshRenderer>();
            renderer->SetSharedMaterial(material);
            renderer->sortingOrder = 1;
        }
        World().SetRenderer(renderer_);
        Resources::SetRoot(UMBRA_ASSET_DIR);
        bench::BuildTypicalInterface();
    }
    // The world lets go of the renderer while the engine still exists. The engine is empty when
    // the window failed to open, hence the check.
    ~Scene() {
        if (engine_) World().SetRenderer(nullptr);
        engine_.reset();
    }
    bool Ready() const { return renderer_ != nullptr; }
    // Dereferences the engine, so it is valid only once the scene is ready.
    RenderWorld& World() { return engine_->Service<RenderWorld>(); }
    SDL_Renderer* Renderer() const { return renderer_; }

    /// Draws one frame as the engine's render phase does: the world, then the interface over it.
    void Draw() {
        World().Draw();
        CanvasSystem::Current().Draw();
    }
    // Both counts describe the last frame drawn, so read them after Draw().
    int DrawCalls() { return World().LastDrawCalls() + CanvasSystem::Current().LastDrawCalls(); }
    int Triangles() { return World().LastTriangles() + CanvasSystem::Current().LastTriangles(); }

    /// The calls of one frame.
    void Record(bench::GeometryRecording& recording) {
        recording.Start();
        Draw();
        recording.Stop();
    }

private:
    // Declared before the engine so that it is destroyed after it: the renderer belongs to the
    // window and must outlive whatever the engine still holds.
    Window window_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

void BM_TypicalFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        // SkipWithError only marks the run as failed and does not leave the function; going on
        // would use an engine that was never made.
        return;
    }
    for (auto _ : state) {
        scene.Draw();
        bench::WaitForPixels(scene.Renderer());
    }
    // No engine tick runs between frames, so nothing moves and the last frame's counts stand for
    // the whole run.
    state.counters["drawCalls"] = scene.DrawCalls();
    state.counters["triangles"] = scene.Triangles();
}

void BM_BareRenderGeometryFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    bench::GeometryRecording recording;
    // One recording, made outside the timed loop, is enough because the scene stands still.
    scene.Record(recording);
    for (auto _ : state)
        recording.Replay(scene.Renderer());
    state.counters["drawCalls"] = recording.DrawCalls();
    state.counters["triangles"] = recording.Triangles();
}

void BM_OursThenBareInTurn(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    bench::GeometryRecording recording;
    scene.Record(recording);
    bench::InTurn turns;
    // Both ways of drawing run within each iteration, so a change in the machine's speed during
    // the run falls on both alike.
    for (auto _ : state) {
        turns.Ours([&] {
            scene.Draw();
            bench::WaitForPixels(scene.Renderer());
        });
        turns.Bare([&] { recording.Replay(scene.Renderer()); });
    }
    turns.Report(state);
}

// With a minimum time the library picks the number of iterations, which suits a scene whose frames
// are all alike.
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareRenderGeometryFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OursThenBareInTurn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
