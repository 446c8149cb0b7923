// A full interface frame drawn offscreen at 720 × 1280: a root canvas with a scaler and three view
// canvases stacked by order, 60 images (plain, sliced and filled, one list of them clipped by a mask)
// and 30 labels in Latin and Chinese. One run keeps every label as it is, the other changes five
// labels every frame (counters), which makes them rasterise again. Each frame ends by reading one
// pixel back, so the time includes the rasterising and not only the queueing.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace umbra;

constexpr int Width = 720;
constexpr int Height = 1280;
constexpr int ImagesPerView = 20;
constexpr int TextsPerView = 10;

// A rounded-looking panel picture with a frame, to be drawn sliced.
std::shared_ptr<Sprite> Panel() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ABGR8888);
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) pixels[y * 32 + x] = (x < 6 || x > 25 || y < 6 || y > 25) ? 0xFF204080u : 0xC0F0E0D0u;
    auto sprite = Sprite::WholeTexture(std::shared_ptr<Texture>(Texture::FromSurface(surface, "panel")), "");
    sprite->border = {8, 8, 8, 8};
    return sprite;
}

RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* object = GameObject::Create(name);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetParent(parent, false);
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

class Interface {
public:
    Interface() {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("bench", 0, 0, Width, Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer_) return;
        Resources::SetRoot(UMBRA_ASSET_DIR);
        engine_ = std::make_unique<Engine>();
        engine_->Service<RenderWorld>().SetRenderer(renderer_);
        GameObject* root = GameObject::Create("UIRoot");
        auto* rootRect = root->AddComponent<RectTransform>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<Canvas>();
        auto panel = Panel();
        const char* words[] = {"Gold", "金币", "Level 12", "任务", "Start", "皮肤", "Mission complete", "Revive"};
        for (int view = 0; view < 3; ++view) {
            RectTransform* canvas = Element("View" + std::to_string(view), rootRect, {0.5f, 0.5f}, {0, 0}, {720, 1280});
            auto* viewCanvas = canvas->GetGameObject()->AddComponent<Canvas>();
            viewCanvas->overrideSorting = true;
            viewCanvas->sortingOrder = view * 10;
            RectTransform* list = Element("Viewport", canvas, {0.5f, 0.5f}, {0, -100}, {600, 500});
            list->GetGameObject()->AddComponent<RectMask2D>();
            for (int i = 0; i < ImagesPerView; ++i) {
                Transform* parent = i % 2 ? static_cast<Transform*>(list) : canvas;
                RectTransform* rect = Element("pic" + std::to_string(i), parent, {0.5f, 0.5f},
                                              {-250.0f + 26.0f * static_cast<float>(i), -500.0f + 50.0f * static_cast<float>(i)},
                                              {200, 90});
                auto* image = rect->GetGameObject()->AddComponent<Image>();
                image->sprite = i % 3 == 2 ? nullptr : panel;
                image->type = i % 3 == 0 ? Image::Type::Sliced : Image::Type::Filled;
                image->fillAmount = 0.7f;
                image->color = {1, 1, 1, 0.9f};
            }
            for (int i = 0; i < TextsPerView; ++i) {
                RectTransform* rect = Element("lbl" + std::to_string(i), canvas, {0.5f, 0.5f},
                                              {0, 520.0f - 100.0f * static_cast<float>(i)}, {500, 60});
                auto* text = rect->GetGameObject()->AddComponent<Text>();
                int word = (i + view) % 8; // odd words are Chinese
                text->text = std::string(words[word]) + " " + std::to_string(i * 37 + view);
                text->font = word % 2 ? "Font/wqy-microhei" : "Font/DejaVuSans";
                text->fontSize = 36;
                text->alignment = TextAnchor::MiddleCenter;
                texts_.push_back(text);
            }
        }
    }
    ~Interface() {
        if (engine_) engine_->Service<RenderWorld>().SetRenderer(nullptr);
        engine_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool Ready() const { return renderer_ != nullptr; }
    /// Clears and draws one frame as the engine's render phase does: the (empty) world, then the interface.
    void Frame() {
        engine_->Service<RenderWorld>().Draw();
        CanvasSystem::Current().Draw();
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    std::vector<Text*>& Texts() { return texts_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::vector<Text*> texts_;
};

void Report(benchmark::State& state) {
    state.counters["drawCalls"] = CanvasSystem::Current().LastDrawCalls();
    state.counters["triangles"] = CanvasSystem::Current().LastTriangles();
}

void BM_InterfaceFrame(benchmark::State& state) {
    Interface ui;
    if (!ui.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    for (auto _ : state) ui.Frame();
    Report(state);
}

void BM_InterfaceFrameWithChangingCounters(benchmark::State& state) {
    Interface ui;
    if (!ui.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < 5; ++i) ui.Texts()[static_cast<size_t>(i * 6)]->text = std::to_string(frame * 7 + i);
        ui.Frame();
    }
    Report(state);
}

BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InterfaceFrameWithChangingCounters)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
