// The frame times of a drawn run of the built-in player through ten levels of the real game, as the
// application runs it headless on a fixed time step: the packaged tree, a fresh profile, the loading
// screen first. A frame is all of AppHost::RunFrame (events, the engine's frame, the interface, the
// pixels presented and waited for), so what a person would see as a hitch shows here as a long frame.
// The first frame also opens the loading screen and is reported apart; the distribution is of the rest.
#include "bench/support/InTurn.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/platform/AppHost.h"
#include "engine/platform/DesktopBridge.h"
#include "engine/platform/Lifecycle.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/store/Prefs.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/services/DesktopActivity.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace umbra;
namespace fs = std::filesystem;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int LevelsToWin = 10;
constexpr float FrameTime = 1.0f / 60;
// A frame longer than one display refresh at 60 Hz is a frame a person sees twice.
constexpr double RefreshMs = 1000.0 / 60;

struct Frames {
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    bool won = false;
};

Frames PlayDrawn() {
    Frames frames;
    fs::path folder = fs::temp_directory_path() / ("umbra-autoplay-frames-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    Resources::SetRoot(UMBRA_ASSET_DIR);
    Prefs::Open(folder);
    DesktopActivity::Install(DesktopBridge::InstallNew());
    AnalyticsLog::Open(folder);
    {
        HostConfig config;
        config.window.headless = true;
        config.fixedDeltaTime = FrameTime;
        AppHost host;
        if (host.Open(config)) {
            EngineConfig engineConfig;
            engineConfig.seed = 1;
            engineConfig.sceneLoadBudget = 0;
            Engine engine(engineConfig);
            host.Attach(engine);
            auto& player = engine.Service<game::AutoPlayer>();
            player.Start({LevelsToWin, [](const std::string&) {}, [&host] {
                              if (Lifecycle* lifecycle = host.GetLifecycle()) lifecycle->RequestQuit();
                          }});
            engine.SetBuildScenes({"Scenes/Loading", "Scenes/Main"});
            if (engine.LoadScene(0)) {
                for (bool more = true; more;) {
                    auto wall = std::chrono::steady_clock::now();
                    auto cpu = bench::InTurn::ThreadCpuTime();
                    more = host.RunFrame();
                    frames.cpuMs.push_back(Milliseconds(bench::InTurn::ThreadCpuTime() - cpu).count());
                    frames.wallMs.push_back(Milliseconds(std::chrono::steady_clock::now() - wall).count());
                }
            }
            frames.won = player.Succeeded();
            host.Detach();
        }
    }
    AnalyticsLog::Close();
    Prefs::Close();
    fs::remove_all(folder);
    return frames;
}

double Quantile(std::vector<double> sorted, double q) {
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5)];
}

// The median, 99th percentile and worst of the frames after the first, and the first apart.
void Report(benchmark::State& state, const std::string& name, const std::vector<double>& ms) {
    std::vector<double> rest(ms.begin() + 1, ms.end());
    state.counters[name + "First"] = ms.front();
    state.counters[name + "Median"] = Quantile(rest, 0.5);
    state.counters[name + "P99"] = Quantile(rest, 0.99);
    state.counters[name + "Worst"] = *std::max_element(rest.begin(), rest.end());
}

void BM_AutoplayDrawnFrames(benchmark::State& state) {
    Frames frames;
    for (auto _ : state)
        frames = PlayDrawn();
    if (!frames.won || frames.wallMs.size() < 2) {
        state.SkipWithError("the built-in player did not win its levels");
        return;
    }
    Report(state, "wallMs", frames.wallMs);
    Report(state, "cpuMs", frames.cpuMs);
    state.counters["frames"] = static_cast<double>(frames.wallMs.size());
    state.counters["wallOverRefresh"] = static_cast<double>(
        std::count_if(frames.wallMs.begin() + 1, frames.wallMs.end(), [](double ms) { return ms > RefreshMs; }));
    state.counters["cpuOverRefresh"] = static_cast<double>(
        std::count_if(frames.cpuMs.begin() + 1, frames.cpuMs.end(), [](double ms) { return ms > RefreshMs; }));
}

// One run is some four thousand frames; repetitions give the spread.
BENCHMARK(BM_AutoplayDrawnFrames)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
