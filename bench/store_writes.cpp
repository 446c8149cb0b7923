// Cost of one store write (committed before it returns) and of one read, on a real file. A bare SQLite
// write of the same key and value, with the same journal settings, runs beside ours as the yardstick.
#include "engine/store/Prefs.h"
#include "game/frame/PlayerPrefsTools.h"
#include "tests/support/HeldElsewhere.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>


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

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

/// The least SQLite does for a committed keyed write: a two-column table, one prepared INSERT OR REPLACE,
/// the store's journal settings, in a file beside the store's own.
class BareTable {
public:
    explicit BareTable(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0;"
                     "CREATE TABLE bare (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO bare (key, value) VALUES (?1, ?2)", -1,
                           SQLITE_PREPARE_PERSISTENT, &insert_, nullptr);
    }
    ~BareTable() {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }
    BareTable(const BareTable&) = delete;
    BareTable& operator=(const BareTable&) = delete;

    bool Write(const char* key, int32_t value) {
        sqlite3_bind_text(insert_, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(insert_, 2, value);
        const bool done = sqlite3_step(insert_) == SQLITE_DONE;
        sqlite3_reset(insert_);
        return done;
    }
    void Checkpoint() {
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

// The game checkpoints at calm moments; a benchmark loop has none, so it takes one every so often
// outside the timed region to keep the journal the size a level's play leaves it.
constexpr int64_t kWritesPerCalmMoment = 2000;

// The journal's growth shows that a write reached the file: SQLite writes nothing for a row set to the
// value it holds, so a benchmark writing unchanged values would time no write at all.
uintmax_t JournalBytes(const std::filesystem::path& folder) {
    std::error_code missing;
    const uintmax_t size =
        std::filesystem::file_size(folder / (std::string(umbra::Prefs::kFileName) + "-wal"), missing);
    return missing ? 0 : size;
}

template <class Write> void RunWrites(benchmark::State& state, Write write) {
    const BenchStore store;
    int64_t written = 0;
    uintmax_t journalled = 0;
    for (auto _ : state) {
        write(written);
        if (++written % kWritesPerCalmMoment == 0) {
            state.PauseTiming();
            journalled += JournalBytes(store.Folder());
            umbra::Prefs::Checkpoint();
            state.ResumeTiming();
        }
    }
    journalled += JournalBytes(store.Folder());
    state.SetItemsProcessed(written);
    state.counters["journalBytesPerWrite"] =
        written ? static_cast<double>(journalled) / static_cast<double>(written) : 0.0;
}

void BM_WriteInt(benchmark::State& state) {
    RunWrites(state, [](int64_t i) { umbra::Prefs::SetInt("CurrLevel", static_cast<int32_t>(i)); });
}
BENCHMARK(BM_WriteInt);

void BM_BareSqliteWriteInt(benchmark::State& state) {
    const BenchStore store;
    BareTable bare(store.Folder() / "bare.db");
    int64_t written = 0;
    for (auto _ : state) {
        bare.Write("CurrLevel", static_cast<int32_t>(written));
        if (++written % kWritesPerCalmMoment == 0) {
            state.PauseTiming();
            bare.Checkpoint();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(written);
}
BENCHMARK(BM_BareSqliteWriteInt);

void BM_WriteString(benchmark::State& state) {
    RunWrites(state, [](int64_t i) {
        umbra::Prefs::SetString("CurrTaskIDArray", "3," + std::to_string(i % 10) + ";7,2;11,0;15,1;");
    });
}
BENCHMARK(BM_WriteString);

void BM_WriteDoubleThroughPlayerPrefsTools(benchmark::State& state) {
    RunWrites(state,
              [](int64_t i) { PlayerPrefsTools::SetData("Item_Gold", 1000.5 + static_cast<double>(i)); });
}
BENCHMARK(BM_WriteDoubleThroughPlayerPrefsTools);

void BM_WriteManyKeys(benchmark::State& state) {
    // Each key comes round every 200 writes with a value it has not held.
    RunWrites(state, [](int64_t i) {
        umbra::Prefs::SetInt("Task_TaskState_" + std::to_string(i % 200), static_cast<int32_t>(i));
    });
}
BENCHMARK(BM_WriteManyKeys);

void BM_Checkpoint(benchmark::State& state) {
    const BenchStore store;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < state.range(0); ++i)
            umbra::Prefs::SetInt("Item_" + std::to_string(i % 50), i);
        state.ResumeTiming();
        umbra::Prefs::Checkpoint();
    }
}
BENCHMARK(BM_Checkpoint)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);


// A frame's write while another process holds the write lock: the value waits in memory, the frame does not.
void BM_WriteWhileAnotherProcessHoldsTheWriteLock(benchmark::State& state) {
    const BenchStore store;
    const auto other = umbra::test::WriterElsewhere(store.Folder() / umbra::Prefs::kFileName);
    if (!other.Held()) state.SkipWithError("the other process could not take the write lock");
    int32_t level = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(umbra::Prefs::SetInt("CurrLevel", ++level));
}
BENCHMARK(BM_WriteWhileAnotherProcessHoldsTheWriteLock);

/// A store with as many keys as the game keeps (a few dozen; more for a larger game), closed.
void FillStore(const std::filesystem::path& folder, int64_t keys) {
    umbra::Prefs::Open(folder);
    for (int64_t i = 0; i < keys; ++i)
        umbra::Prefs::SetString("Task_TaskState_" + std::to_string(i), "1,5;2,3;3,0;4,0;");
    umbra::Prefs::Close();
}

// Start-up's open of the save, with its full integrity check.
void BM_OpenStore(benchmark::State& state) {
    const BenchStore store;
    umbra::Prefs::Close();
    FillStore(store.Folder(), state.range(0));
    for (auto _ : state) {
        umbra::Prefs::Open(store.Folder());
        state.PauseTiming();
        umbra::Prefs::Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStore)->Arg(60)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// The cost of one check pragma alone on a store of the given size.
void RunCheck(benchmark::State& state, const char* pragma) {
    const BenchStore store;
    umbra::Prefs::Close();
    FillStore(store.Folder(), state.range(0));
    sqlite3* db = nullptr;
    sqlite3_open((store.Folder() / umbra::Prefs::kFileName).c_str(), &db);
    for (auto _ : state)
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_FullIntegrityCheck(benchmark::State& state) {
    RunCheck(state, "PRAGMA integrity_check");
}
BENCHMARK(BM_FullIntegrityCheck)->Arg(60)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_QuickCheck(benchmark::State& state) {
    RunCheck(state, "PRAGMA quick_check");
}
BENCHMARK(BM_QuickCheck)->Arg(60)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ReadDoubleThroughPlayerPrefsTools(benchmark::State& state) {
    const BenchStore store;
    PlayerPrefsTools::SetData("Item_Gold", 1234.5);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerPrefsTools::GetData("Item_Gold", 0.0));
}
BENCHMARK(BM_ReadDoubleThroughPlayerPrefsTools);

void BM_ReadInt(benchmark::State& state) {
    const BenchStore store;
    umbra::Prefs::SetInt("CurrLevel", 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(umbra::Prefs::GetInt("CurrLevel"));
}
BENCHMARK(BM_ReadInt);

} // namespace

BENCHMARK_MAIN();
