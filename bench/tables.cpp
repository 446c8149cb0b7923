// Table reading speed: a generated table of 100,000 rows, and the six shipped tables as the game loads them.
#include "game/tables/DataModuleManger.h"
#include "game/tables/TableModelImpl.h"
#include "game/tables/TableWriter.h"

#include "engine/store/Prefs.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

// Guard rows are the widest of the six schemas (21 columns).
std::vector<uint8_t> GeneratedEnemyTable() {
    LocalModels::TableWriter w;
    for (int id = 1; id <= kRows; ++id) {
        w.BeginRow();
        w.Int(id);
        w.Int(1 + id % 3);
        for (int i = 0; i < 8; ++i)
            w.Float(static_cast<float>(i) * 0.5f);
        w.Int(50);
        for (int i = 0; i < 4; ++i)
            w.Float(2.5f);
        w.Int(25);
        w.Float(1.2f);
        w.String(std::to_string(id * 10));
        w.String("Idle");
        w.String("Walk");
        w.String("Attack");
        w.EndRow();
    }
    return w.Finish();
}

void GeneratedTable(benchmark::State& state) {
    const auto bytes = GeneratedEnemyTable();
    LocalModels::SetResourceReader([&](const std::string&) { return std::optional(bytes); });
    for (auto _ : state) {
        LocalModels::ModelImpl::Enemy_ItemModelImpl table;
        benchmark::DoNotOptimize(table.GetAllElement().data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    state.counters["rows/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRows, benchmark::Counter::kIsRate);
}
BENCHMARK(GeneratedTable)->Unit(benchmark::kMillisecond);

// The start-up step: read the six packaged files from disk and build the five modules.
void ShippedTablesAndModules(benchmark::State& state) {
    LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
    umbra::Prefs::OpenInMemory();
    for (auto _ : state) {
        DataModuleManger::getInstance().RegisterDataModule();
        benchmark::ClobberMemory();
    }
    DataModuleManger::getInstance().ClearAll();
}
BENCHMARK(ShippedTablesAndModules)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
