// Table reading speed: a generated table of 100,000 rows, and the six shipped tables as the game loads them.
#include "game/tables/DataModuleManger.h"
#include "game/tables/format/RowWriter.h"
#include "game/tables/format/TableModelImpl.h"
#include "game/tables/format/TableTypes.h"

#include "engine/store/Prefs.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

// Guard rows are the widest of the six schemas (21 columns).
std::vector<uint8_t> GeneratedEnemyTable() {
    // Sized up front, so the loop fills rows in place; ids start at 1 and the row of an id sits at
    // id - 1.
    std::vector<LocalModels::Bean::Enemy_Item> rows(kRows);
    for (int id = 1; id <= kRows; ++id) {
        auto& row = rows[id - 1];
        row.ID = id;
        // Cycles through three values: ids 1, 2 and 3 get 2, 3 and 1.
        row.Type = 1 + id % 3;
        float* senses[] = {&row.AttackAngle,    &row.AttackDistance,  &row.VisualAngle,  &row.VisualDistance,
                           &row.VisualDistance1, &row.VisualDistance2, &row.ListenRangeA, &row.ListenRangeB};
        // The eight fields get 0, 0.5, 1 and so on up to 3.5.
        for (int i = 0; i < 8; ++i)
            *senses[i] = static_cast<float>(i) * 0.5f;
        row.Hp = 50;
        row.MoveSpeed = row.SearchSpeed = row.VigilanceMoveSpeed = row.PreDistance = 2.5f;
        row.AttackDamage = 25;
        row.AttackCD = 1.2f;
        // This column is text, and its length varies from "10" in the first row to "1000000" in
        // the last.
        row.Reward = std::to_string(id * 10);
        row.IdleAni = "Idle";
        row.MoveAni = "Walk";
        row.AttackAni = "Attack";
    }
    return LocalModels::WriteRows(rows);
}

void GeneratedTable(benchmark::State& state) {
    const auto bytes = GeneratedEnemyTable();
    // Answers every path with the same table. It holds bytes by reference, so it may be called
    // only while this function runs, and each call returns a fresh copy.
    LocalModels::SetResourceReader([&](const std::string&) { return std::optional(bytes); });
    for (auto _ : state) {
        // Built anew in each iteration, so no round reuses the table object of the one before.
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
    // Opened ahead of the loop, which keeps the opening out of the timing.
    umbra::Prefs::OpenInMemory();
    for (auto _ : state) {
        DataModuleManger::getInstance().RegisterDataModule();
        benchmark::ClobberMemory();
    }
    // Runs once after the loop, so clearing is not timed and each round registers over what the
    // last one left.
    DataModuleManger::getInstance().ClearAll();
}
BENCHMARK(ShippedTablesAndModules)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
