// Cost of one store write (committed before it returns) and of one read, on a real file.
#include "engine/store/Prefs.h"
#include "game/frame/PlayerPrefsTools.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

/// Opens the process store on a file in a fresh temporary folder for one benchmark, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "umbra-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        umbra::Prefs::Open(folder_);
    }
    ~BenchStore() {
        umbra::Prefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

private:
    std::filesystem::path folder_;
};

// The game checkpoints at calm moments; a benchmark loop has none, so it takes one every so often
// outside the timed region to keep the journal the size a level's play leaves it.
constexpr int64_t kWritesPerCalmMoment = 2000;

template <class Write>
void RunWrites(benchmark::State& state, Write write) {
    const BenchStore store;
    int64_t written = 0;
    for (auto _ : state) {
        write(written);
        if (++written % kWritesPerCalmMoment == 0) {
            state.PauseTiming();
            umbra::Prefs::Checkpoint();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(written);
}

void BM_WriteInt(benchmark::State& state) {
    RunWrites(state, [](int64_t i) { umbra::Prefs::SetInt("CurrLevel", static_cast<int32_t>(i)); });
}
BENCHMARK(BM_WriteInt);

void BM_WriteString(benchmark::State& state) {
    RunWrites(state, [](int64_t i) {
        umbra::Prefs::SetString("CurrTaskIDArray", "3," + std::to_string(i % 10) + ";7,2;11,0;15,1;");
    });
}
BENCHMARK(BM_WriteString);

void BM_WriteDoubleThroughPlayerPrefsTools(benchmark::State& state) {
    RunWrites(state, [](int64_t i) { PlayerPrefsTools::SetData("Item_Gold", 1000.5 + static_cast<double>(i)); });
}
BENCHMARK(BM_WriteDoubleThroughPlayerPrefsTools);

void BM_WriteManyKeys(benchmark::State& state) {
    RunWrites(state, [](int64_t i) { umbra::Prefs::SetInt("Task_TaskState_" + std::to_string(i % 200), 1); });
}
BENCHMARK(BM_WriteManyKeys);

void BM_Checkpoint(benchmark::State& state) {
    const BenchStore store;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < state.range(0); ++i) umbra::Prefs::SetInt("Item_" + std::to_string(i % 50), i);
        state.ResumeTiming();
        umbra::Prefs::Checkpoint();
    }
}
BENCHMARK(BM_Checkpoint)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ReadDoubleThroughPlayerPrefsTools(benchmark::State& state) {
    const BenchStore store;
    PlayerPrefsTools::SetData("Item_Gold", 1234.5);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefsTools::GetData("Item_Gold", 0.0));
}
BENCHMARK(BM_ReadDoubleThroughPlayerPrefsTools);

void BM_ReadInt(benchmark::State& state) {
    const BenchStore store;
    umbra::Prefs::SetInt("CurrLevel", 7);
    for (auto _ : state) benchmark::DoNotOptimize(umbra::Prefs::GetInt("CurrLevel"));
}
BENCHMARK(BM_ReadInt);

} // namespace

BENCHMARK_MAIN();
