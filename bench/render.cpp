// A typical frame (300 rotated sprites lying on the ground, 30 half-transparent fans of 90 triangles,
// and the full interface of bench/TypicalInterface.h) drawn offscreen at 720 × 1280 through the world
// renderer and the canvases, beside the very triangles they hand SDL replayed by bare SDL_RenderGeometry
// calls, one call per run of the same texture and clip. Each frame ends by reading one pixel back, so
// the time includes the rasterising and not only the queueing.
#include "bench/TypicalInterface.h"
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
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace umbra;

/// One SDL_RenderGeometry call as the engine made it, with the clip it was made under.
struct Call {
    SDL_Texture* texture;
    std::optional<SDL_Rect> clip;
    std::vector<SDL_Vertex> vertices;
};
std::vector<Call>* recording = nullptr;

bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    return a.has_value() == b.has_value() && (!a || SDL_RectEquals(&*a, &*b));
}

} // namespace

// Stands in for SDL's own (the engine library binds to the program's definition first) so the bare
// loop can replay exactly what the engine drew; it forwards every call to SDL.
extern "C" int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                                  int count, const int* indices, int indexCount) {
    using Real = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_RenderGeometry"));
    if (recording && vertices && count > 0) {
        Call call{texture, std::nullopt, {}};
        if (SDL_RenderIsClipEnabled(renderer)) {
            SDL_Rect clip;
            SDL_RenderGetClipRect(renderer, &clip);
            call.clip = clip;
        }
        if (indices)
            for (int i = 0; i < indexCount; ++i)
                call.vertices.push_back(vertices[indices[i]]);
        else
            call.vertices.assign(vertices, vertices + count);
        recording->push_back(std::move(call));
    }
    return real(renderer, texture, vertices, count, indices, indexCount);
}

namespace {

constexpr int Width = 720;
constexpr int Height = 1280;
constexpr int SpriteCount = 300;
constexpr int FanCount = 30;
constexpr int FanTriangles = 90;

std::shared_ptr<Texture> Disc() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ABGR8888);
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            pixels[y * 64 + x] = dx * dx + dy * dy < 32 * 32 ? 0xFF3080E0u : 0u;
        }
    return std::shared_ptr<Texture>(Texture::FromSurface(surface, "disc"));
}

Mesh Fan(float radius) {
    Mesh mesh;
    mesh.vertices.push_back({0, 0, 0});
    for (int i = 0; i <= FanTriangles; ++i) {
        float b = glm::radians(-45.0f + 90.0f * static_cast<float>(i) / FanTriangles);
        mesh.vertices.push_back({radius * std::sin(b), 0, radius * std::cos(b)});
    }
    for (int i = 1; i <= FanTriangles; ++i)
        mesh.triangles.insert(mesh.triangles.end(), {0, i, i + 1});
    return mesh;
}

// A hidden window, an engine with the frame's objects and a camera looking down at a slant.
class Scene {
public:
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
        Random::InitState(3);
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform()->SetPosition({0, 14, -7});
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
    ~Scene() {
        if (engine_) World().SetRenderer(nullptr);
        engine_.reset();
    }
    bool Ready() const { return renderer_ != nullptr; }
    RenderWorld& World() { return engine_->Service<RenderWorld>(); }
    SDL_Renderer* Renderer() const { return renderer_; }

    /// Draws one frame as the engine's render phase does: the world, then the interface over it.
    void Draw() {
        World().Draw();
        CanvasSystem::Current().Draw();
    }
    int DrawCalls() { return World().LastDrawCalls() + CanvasSystem::Current().LastDrawCalls(); }
    int Triangles() { return World().LastTriangles() + CanvasSystem::Current().LastTriangles(); }

    /// The calls of one frame, runs of the same texture and clip merged as a hand-written loop would.
    std::vector<Call> Record() {
        std::vector<Call> calls;
        recording = &calls;
        Draw();
        recording = nullptr;
        std::vector<Call> merged;
        for (Call& call : calls) {
            if (!merged.empty() && merged.back().texture == call.texture &&
                SameClip(merged.back().clip, call.clip))
                merged.back().vertices.insert(merged.back().vertices.end(), call.vertices.begin(),
                                              call.vertices.end());
            else
                merged.push_back(std::move(call));
        }
        return merged;
    }

private:
    Window window_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

void Finish(SDL_Renderer* renderer) {
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

/// Clears and draws the recorded calls, then waits for the pixels like a frame of ours.
void Replay(SDL_Renderer* renderer, const std::vector<Call>& calls) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Call& call : calls) {
        SDL_RenderSetClipRect(renderer, call.clip ? &*call.clip : nullptr);
        SDL_RenderGeometry(renderer, call.texture, call.vertices.data(),
                           static_cast<int>(call.vertices.size()), nullptr, 0);
    }
    Finish(renderer);
}

void BM_TypicalFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    for (auto _ : state) {
        scene.Draw();
        Finish(scene.Renderer());
    }
    state.counters["drawCalls"] = scene.DrawCalls();
    state.counters["triangles"] = scene.Triangles();
}

void BM_BareRenderGeometryFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    const std::vector<Call> calls = scene.Record();
    SDL_Renderer* renderer = scene.Renderer();
    int triangles = 0;
    for (const Call& call : calls)
        triangles += static_cast<int>(call.vertices.size() / 3);
    for (auto _ : state)
        Replay(renderer, calls);
    state.counters["drawCalls"] = static_cast<double>(calls.size());
    state.counters["triangles"] = triangles;
}

// On a loaded machine the two runs above may see different loads; frames of both taken in turn see
// the same, so their ratio is the fairer figure.
void BM_OursThenBareInTurn(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    const std::vector<Call> calls = scene.Record();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, bare{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        scene.Draw();
        Finish(scene.Renderer());
        const Clock::time_point middle = Clock::now();
        Replay(scene.Renderer(), calls);
        ours += middle - start;
        bare += Clock::now() - middle;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["oursMs"] = std::chrono::duration<double, std::milli>(ours).count() / frames;
    state.counters["bareMs"] = std::chrono::duration<double, std::milli>(bare).count() / frames;
    state.counters["ratio"] = static_cast<double>(ours.count()) / static_cast<double>(bare.count());
}

BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareRenderGeometryFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OursThenBareInTurn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
