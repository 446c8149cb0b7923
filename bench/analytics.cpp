// Cost of one analytics event on desktop: written and flushed to the data folder's file before the call
// returns, alone and through the whole path a game event takes (facade, bridge, desktop activity).
#include "engine/core/Engine.h"
#include "engine/platform/DesktopBridge.h"
#include "engine/sdk/AnalyticsLog.h"
#include "game/services/DesktopActivity.h"
#include "game/services/SDKManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

/// The analytics file in a fresh temporary folder for one benchmark, removed afterwards.
class BenchAnalytics {
public:
    BenchAnalytics() {
        std::string pattern = (std::filesystem::temp_directory_path() / "umbra-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        umbra::AnalyticsLog::Open(folder_);
    }
    ~BenchAnalytics() {
        umbra::AnalyticsLog::Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchAnalytics(const BenchAnalytics&) = delete;
    BenchAnalytics& operator=(const BenchAnalytics&) = delete;

private:
    std::filesystem::path folder_;
};

void BM_AnalyticsAppend(benchmark::State& state) {
    BenchAnalytics analytics;
    for (auto _ : state)
        benchmark::DoNotOptimize(umbra::AnalyticsLog::Append("umeng", "enterlevel", "12"));
}
BENCHMARK(BM_AnalyticsAppend);

void BM_LogEventThroughTheBridge(benchmark::State& state) {
    BenchAnalytics analytics;
    umbra::Engine engine;
    umbra::DesktopBridge& bridge = umbra::DesktopBridge::InstallNew();
    DesktopActivity::Install(bridge);
    int64_t sent = 0;
    for (auto _ : state) {
        SDKManager::LogEvent("enterlevel", "12");
        // The recorder keeps every call; forget them now and then so memory stays flat.
        if (++sent % 4096 == 0) bridge.ClearCalls();
    }
}
BENCHMARK(BM_LogEventThroughTheBridge);

} // namespace

BENCHMARK_MAIN();
