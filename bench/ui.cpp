// A full interface frame (bench/TypicalInterface.h) drawn offscreen at 720 × 1280. One run keeps every
// label as it is, the other changes five labels every frame (counters), which makes them rasterise again.
// Each frame ends by reading one pixel back, so the time includes the rasterising and not only the queueing.
// A third run ends its frames as the game does, by presenting the hidden window, and reports how much
// the process grows per thousand frames. The label runs draw one counter alone, changed every frame or
// not, so their difference is what a change costs.
#include "bench/TypicalInterface.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/Headless.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace umbra;

constexpr int Width = 720;
constexpr int Height = 1280;

class Interface {
public:
    /// The typical interface, or with oneLabel a counter alone.
    explicit Interface(bool oneLabel = false) {
        platform::SelectHeadlessDrivers();
        if (!window_.Open({.title = "bench",
                           .width = Width,
                           .height = Height,
                           .sizeIsDefault = false,
                           .headless = true}))
            return;
        renderer_ = window_.Renderer();
        Resources::SetRoot(UMBRA_ASSET_DIR);
        engine_ = std::make_unique<Engine>();
        engine_->Service<RenderWorld>().SetRenderer(renderer_);
        texts_ = oneLabel ? std::vector<Text*>{bench::Counter()} : bench::BuildTypicalInterface();
    }

    ~Interface() {
        if (engine_) engine_->Service<RenderWorld>().SetRenderer(nullptr);
        engine_.reset();
    }
    bool Ready() const { return renderer_ != nullptr; }
    /// Clears and draws one frame as the engine's render phase does: the (empty) world, then the interface.
    void Draw() {
        engine_->Service<RenderWorld>().Draw();
        CanvasSystem::Current().Draw();
    }
    /// Draws a frame and waits for its pixels.
    void Frame() {
        Draw();
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    /// Draws the interface alone and hands it to the driver, without waiting for the pixels.
    void InterfaceOnly() {
        CanvasSystem::Current().Draw();
        SDL_RenderFlush(renderer_);
    }
    /// Draws a frame and presents it, as the game's frame loop ends a frame.
    void PresentedFrame() {
        Draw();
        window_.Present();
    }
    std::vector<Text*>& Texts() { return texts_; }

private:
    Window window_;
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
    for (auto _ : state)
        ui.Frame();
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
        for (int i = 0; i < 5; ++i)
            ui.Texts()[static_cast<size_t>(i * 6)]->text = std::to_string(frame * 7 + i);
        ui.Frame();
    }
    Report(state);
}

void BM_UnchangedLabel(benchmark::State& state) {
    Interface ui(true);
    if (!ui.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    for (auto _ : state)
        ui.InterfaceOnly();
    Report(state);
}

void BM_ChangingLabel(benchmark::State& state) {
    Interface ui(true);
    if (!ui.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    std::vector<std::string> counts;
    for (int i = 0; i < 1000; ++i)
        counts.push_back(std::to_string(1000 + i * 7));
    size_t frame = 0;
    for (auto _ : state) {
        ui.Texts()[0]->text = counts[++frame % counts.size()];
        ui.InterfaceOnly();
    }
    Report(state);
}

// The process's resident memory in bytes, from the kernel's page counts.
double ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void BM_PresentedInterfaceFrame(benchmark::State& state) {
    Interface ui;
    if (!ui.Ready()) {
        state.SkipWithError("no accelerated offscreen renderer");
        return;
    }
    ui.PresentedFrame(); // the first frame loads the pictures and fonts
    const double before = ResidentBytes();
    for (auto _ : state)
        ui.PresentedFrame();
    const double growth = ResidentBytes() - before;
    state.counters["growthMBPer1000Frames"] = growth / 1e6 * 1000.0 / static_cast<double>(state.iterations());
    Report(state);
}

BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InterfaceFrameWithChangingCounters)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_UnchangedLabel)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ChangingLabel)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PresentedInterfaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
