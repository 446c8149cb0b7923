// A typical frame of the world (300 rotated sprites lying on the ground, 30 half-transparent fans of
// 90 triangles) drawn offscreen at 720 × 1280 through the world renderer, beside the same triangles
// handed to SDL_RenderGeometry directly. Each frame ends by reading one pixel back, so the time
// includes the rasterising and not only the queueing.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace umbra;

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
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer_) return;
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
    }
    ~Scene() {
        if (engine_) World().SetRenderer(nullptr);
        engine_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ready() const { return renderer_ != nullptr; }
    RenderWorld& World() { return engine_->Service<RenderWorld>(); }
    SDL_Renderer* Renderer() const { return renderer_; }

    /// The triangles of one frame as the world renderer drew them, by texture, for the bare loop.
    struct Batch {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> vertices;
    };
    std::vector<Batch> Capture() {
        std::vector<Batch> batches;
        SDL_Texture* spriteTexture = nullptr;
        Matrix4 vp(1);
        Camera* camera = World().MainCamera();
        camera->SetPixelSize(Width, Height);
        vp = camera->ProjectionMatrix() * camera->ViewMatrix();
        GeometryBatch projector;
        projector.Begin(renderer_, Width, Height, camera->nearClipPlane);
        auto pixel = [&](const Matrix4& model, const Vector3& p) {
            Vector2 s = projector.ToPixels(vp * model * glm::vec4(p, 1));
            return SDL_FPoint{s.x, s.y};
        };
        Batch sprites{nullptr, {}}, fans{nullptr, {}};
        for (SpriteRenderer* s : engine_->FindObjectsOfType<SpriteRenderer>()) {
            spriteTexture = s->GetSprite()->texture->Handle(renderer_);
            Matrix4 m = s->GetTransform()->LocalToWorldMatrix();
            SDL_FPoint c[4] = {pixel(m, {-0.5f, -0.5f, 0}), pixel(m, {0.5f, -0.5f, 0}),
                               pixel(m, {0.5f, 0.5f, 0}), pixel(m, {-0.5f, 0.5f, 0})};
            SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int k : {0, 1, 2, 0, 2, 3})
                sprites.vertices.push_back({c[k], {255, 255, 255, 255}, uv[k]});
        }
        sprites.texture = spriteTexture;
        for (MeshRenderer* r : engine_->FindObjectsOfType<MeshRenderer>()) {
            const Mesh& mesh = *r->GetComponent<MeshFilter>()->mesh;
            Matrix4 m = r->GetTransform()->LocalToWorldMatrix();
            for (int index : mesh.triangles)
                fans.vertices.push_back({pixel(m, mesh.vertices[index]), {255, 230, 51, 115}, {0, 0}});
        }
        batches.push_back(std::move(sprites));
        batches.push_back(std::move(fans));
        return batches;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

void Finish(SDL_Renderer* renderer) {
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

void BM_WorldRendererFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    for (auto _ : state) {
        scene.World().Draw();
        Finish(scene.Renderer());
    }
    state.counters["drawCalls"] = scene.World().LastDrawCalls();
    state.counters["triangles"] = scene.World().LastTriangles();
}

void BM_BareRenderGeometryFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    std::vector<Scene::Batch> batches = scene.Capture();
    SDL_SetRenderDrawBlendMode(scene.Renderer(), SDL_BLENDMODE_BLEND);
    int triangles = 0;
    for (const auto& batch : batches)
        triangles += static_cast<int>(batch.vertices.size() / 3);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(scene.Renderer(), 0, 0, 0, 255);
        SDL_RenderClear(scene.Renderer());
        for (const auto& batch : batches)
            SDL_RenderGeometry(scene.Renderer(), batch.texture, batch.vertices.data(),
                               static_cast<int>(batch.vertices.size()), nullptr, 0);
        Finish(scene.Renderer());
    }
    state.counters["triangles"] = triangles;
}

BENCHMARK(BM_WorldRendererFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareRenderGeometryFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
