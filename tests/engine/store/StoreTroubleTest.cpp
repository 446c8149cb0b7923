// Ordinary trouble never costs a sound save: a file or folder the player may not write, files that cannot
// grow, a write lock another process holds, two runs on one folder. The save stays where it is and as it
// was, the run goes on with the values in memory, and the log says so.
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/HeldElsewhere.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace umbra {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

/// Everything in the folder that was not there before: set-aside copies, a created store.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration comes in no set order, so the names are sorted to let a test compare
    // them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Looks for the mark anywhere in a name, so a copy counts whatever comes before or after it.
// Direct children of the folder are checked, not folders below it.
bool AnySetAside(const fs::path& folder) {
    for (const std::string& name : Names(folder))
        if (name.find(".damaged-") != std::string::npos) return true;
    return false;
}

/// Reads the file as a tool would, without any chance of changing it.
std::optional<int32_t> SavedLevel(const fs::path& file) {
    // A new reader per call sees what has reached the file, not the values another store still
    // holds in memory. That difference is what many tests here compare. A file that cannot be
    // opened gives nullopt, which equals no level and so fails the comparison.
    KeyValueStore reader;
    if (!reader.OpenReadOnly(file)) return std::nullopt;
    return reader.GetInt("CurrLevel");
}

// ---- Folders and files the player may not write --------------------------------------------------------

struct UnwritableCase {
    const char* name;
    // When false the folder stays empty and the file permissions below go unused.
    bool withSave;
    fs::perms folder;
    fs::perms file;
    const char* reason; // what the log must say is wrong
};

// Builds a folder, with or without a sound save, whose permissions come from the case. The test
// body then opens the store from a child process running as an ordinary user, while the parent
// compares the folder before and after.
class UnwritableSave : public ::testing::TestWithParam<UnwritableCase> {
protected:
    void SetUp() override {
        // The child gives up its privileges and must still be able to pass through this outer
        // folder. Otherwise it would fail here and not at the permissions under test.
        fs::permissions(root.Path(), fs::perms::all);
        fs::create_directory(folder);
        if (GetParam().withSave) {
            test::WriteSoundStore(file);
            fs::permissions(file, GetParam().file);
        }
        // Comes last: once the folder is read-only, an ordinary user could no longer create the
        // save in it.
        fs::permissions(folder, GetParam().folder);
    }
    // Lets the temporary folder be removed whoever ran the test.
    void TearDown() override { fs::permissions(folder, fs::perms::owner_all); }

    // Members are initialised in this order, and the two paths below are built from the ones above
    // them, so the order must stay.
    test::TempFolder root;
    fs::path folder = root / "data";
    fs::path file = folder / "prefs.db";
};

TEST_P(UnwritableSave, StaysAsItIsWhileTheRunGoesOnInMemory) {
    const std::string before = GetParam().withSave ? ReadFileBytes(file) : std::string();
    // Privileges are dropped in a child so that the test process keeps its own for the checks and
    // the clean-up. The outcome comes back as the exit code.
    const int exitCode = test::RunInChild([&] {
        // Root passes over permission bits, so as root the opens would succeed and prove nothing.
        // _exit leaves at once, without running the exit handlers the child inherited.
        if (!test::BecomeUnprivileged()) _exit(test::kChildSkipped);
        log::Capture capture;
        KeyValueStore store;
        // False does not mean the store is unusable. It means no file stands behind it, which the
        // empty path on the next line confirms; the values can still be read and changed.
        EXPECT_FALSE(store.Open(file));
        EXPECT_TRUE(store.File().empty());
        // Must be an ASSERT: the messages below index the first captured line, which exists once
        // this count has held.
        ASSERT_EQ(capture.Count("progress of this run will not be saved"), 1) << capture.Lines().size();
        EXPECT_FALSE(capture.Contains("moved")) << capture.Lines()[0].text;
        if (GetParam().withSave) {
            EXPECT_TRUE(capture.Contains("a copy of its 2 saved values")) << capture.Lines()[0].text;
            EXPECT_EQ(store.GetInt("CurrLevel"), 7);
            EXPECT_EQ(store.GetString("CurrTaskIDArray"), "1,5;2,3;");
        } else {
            EXPECT_TRUE(capture.Contains("an empty store")) << capture.Lines()[0].text;
        }
        EXPECT_TRUE(capture.Contains(GetParam().reason)) << capture.Lines()[0].text;
        // With no file behind the store, a write to memory counts as done and returns true. A
        // store that did open its file returns false when a write cannot reach it, as the
        // full-disk tests show.
        EXPECT_TRUE(store.SetInt("CurrLevel", 8));
        EXPECT_EQ(store.GetInt("CurrLevel"), 8);
    });
    // The skip has to be raised in the parent, since a skip inside the child would end nothing
    // here. TearDown still runs after it.
    if (exitCode == test::kChildSkipped) GTEST_SKIP() << "root cannot become an ordinary user here";
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(AnySetAside(folder));
    if (GetParam().withSave) {
        EXPECT_EQ(ReadFileBytes(file), before);
        EXPECT_EQ(SavedLevel(file), 7);
    } else {
        EXPECT_TRUE(Names(folder).empty());
    }
}

constexpr fs::perms kOpen = fs::perms::all;
// The execute bits let a user enter the folder and open files in it by name. Without them the save
// could not even be read, and the case would test something else.
constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read |
                                fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
constexpr fs::perms kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// Paired with a read-only folder, this leaves the missing journal files as the one obstacle, apart
// from the case where the file itself is read-only.
constexpr fs::perms kWritableFile =
    kReadOnlyFile | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// The case names become part of the test names, so they may hold just letters, digits and
// underscores. In the third case both obstacles are present and the log is expected to name the
// file, not the folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableSave,
    ::testing::Values(UnwritableCase{"ReadOnlyFile", true, kOpen, kReadOnlyFile,
                                     "the file cannot be opened for writing"},
                      UnwritableCase{"NoRoomForJournalFiles", true, kReadOnly, kWritableFile,
                                     "its folder cannot be written, so no journal files"},
                      UnwritableCase{"ReadOnlyFolderAndFile", true, kReadOnly, kReadOnlyFile,
                                     "the file cannot be opened for writing"},
                      UnwritableCase{"EmptyReadOnlyFolder", false, kReadOnly, kReadOnlyFile,
                                     "its folder cannot be written, so the file cannot be made"}),
    [](const auto& param) { return std::string(param.param.name); });

// A save whose last writes are still in its journal, in a folder where SQLite cannot make the shared-memory
// file it reads a journal with: the journal's committed saves are read all the same, up to a save torn by
// the kill, and nothing in the folder is written.
TEST(UnwritableSaveWithItsJournal, ReadsTheCommittedSavesWithoutWritingTheFolder) {
    const struct {
        const char* name;
        // Zero keeps the journal whole. A cut of 100 bytes reaches only into the last frame,
        // because a frame is a 24-byte header plus a page of at least 512 bytes. SQLite ignores a
        // broken frame and what follows it, so the commit before it counts and the level is 4, not
        // 5.
        size_t bytesCutFromTheJournal;
        int32_t level;
    } cases[] = {
        {"the whole journal", 0, 5},
        {"the last save torn", 100, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder root;
        fs::permissions(root.Path(), fs::perms::all);
        const fs::path folder = root / "data", file = folder / "prefs.db";
        fs::create_directory(folder);
        // The journal must be made and cut while the folder is still writable; the permissions are
        // tightened after that, and the bytes to compare with are read last.
        test::WriteStoreLeftWithItsJournal(file);
        const fs::path journal = file.string() + "-wal";
        fs::resize_file(journal, fs::file_size(journal) - c.bytesCutFromTheJournal);
        fs::permissions(folder, kReadOnly);
        const std::string fileBefore = ReadFileBytes(file), journalBefore = ReadFileBytes(journal);
        const int exitCode = test::RunInChild([&] {
            if (!test::BecomeUnprivileged()) _exit(test::kChildSkipped);
            KeyValueStore reader;
            ASSERT_TRUE(reader.OpenReadOnly(file)) << reader.OpenError();
            EXPECT_EQ(reader.GetInt("CurrLevel"), c.level);
            EXPECT_TRUE(reader.IsSound());

            // Starts after the read-only open, so that the lines checked below come from the
            // game's open alone.
            log::Capture capture;
            KeyValueStore game;
            EXPECT_FALSE(game.Open(file));
            EXPECT_TRUE(capture.Contains("a copy of its 2 saved values")) << capture.Lines()[0].text;
            EXPECT_EQ(game.GetInt("CurrLevel"), c.level);
            EXPECT_EQ(game.GetString("Item_Gold"), "900");
        });
        // Restored before the possible skip, which leaves the test at once and would otherwise
        // leave a read-only folder that the temporary folder's clean-up has to empty.
        fs::permissions(folder, fs::perms::owner_all);
        if (exitCode == test::kChildSkipped) GTEST_SKIP() << "root cannot become an ordinary user here";
        EXPECT_EQ(exitCode, 0);
        // The exact list rules out a shared-memory file and a set-aside copy as well as a missing
        // journal.
        EXPECT_EQ(Names(folder), (std::vector<std::string>{"prefs.db", "prefs.db-wal"}));
        EXPECT_EQ(ReadFileBytes(file), fileBefore);
        EXPECT_EQ(ReadFileBytes(journal), journalBefore);
    }
}

// ---- Files that cannot grow, as on a full disk ---------------------------------------------------------

/// Lets no file of this process grow past the size; writes past it fail instead of ending the process.
void LimitFileSizes(rlim_t bytes) {
    // The default action of this signal ends the process. Once it is ignored, a write past the
    // limit returns an error that the store can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Lowers the soft limit and leaves the hard one alone. An ordinary process may raise its soft
    // limit again up to the hard one, which LiftFileSizeLimit relies on; a lowered hard limit
    // could not be undone.
    limit.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

void LiftFileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// The limit applies to the whole process, so the tests set it in a child and check the file from
// the parent, which can still write. The sound save is made before any limit exists.
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override { test::WriteSoundStore(file); }

    /// In the child: opens the store, after which no file may grow.
    void OpenWithNoRoomToGrow(KeyValueStore& store) {
        // The open has to come first, since it writes files of its own and would fail under the
        // limit. A failed ASSERT leaves this helper but not its caller.
        ASSERT_TRUE(store.Open(file));
        LimitFileSizes(0);
    }

    test::TempFolder folder;
    fs::path file = folder / "prefs.db";
};

TEST_F(FullDisk, AtStartLeavesTheSaveAndPlaysOnItsValues) {
    const std::string before = ReadFileBytes(file);
    EXPECT_EQ(test::RunInChild([&] {
                  // Too small for the journal's shared-memory file, the first thing an open writes.
                  LimitFileSizes(4096);
                  log::Capture capture;
                  KeyValueStore store;
                  EXPECT_FALSE(store.Open(file));
                  EXPECT_EQ(capture.Count("progress of this run will not be saved"), 1);
                  EXPECT_FALSE(capture.Contains("moved"));
                  EXPECT_EQ(store.GetInt("CurrLevel"), 7);
              }),
              0);
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_FALSE(AnySetAside(folder.Path()));
    EXPECT_EQ(SavedLevel(file), 7);
}

TEST_F(FullDisk, DuringPlayKeepsTheValuesUntilTheyCanBeWritten) {
    EXPECT_EQ(test::RunInChild([&] {
                  KeyValueStore store;
                  OpenWithNoRoomToGrow(store);
                  // Created after the open, so the counts below cover the failed writes and
                  // nothing the open may have logged.
                  log::Capture capture;
                  EXPECT_FALSE(store.SetInt("CurrLevel", 8));
                  EXPECT_FALSE(store.SetString("CurrTaskIDArray", "1,6;2,3;"));
                  // False here says that the deletion did not reach the file, not that the key was
                  // missing. In memory the key is gone, as HasKey shows two lines below.
                  EXPECT_FALSE(store.DeleteKey("CurrTaskIDArray"));
                  EXPECT_EQ(store.GetInt("CurrLevel"), 8);
                  EXPECT_FALSE(store.HasKey("CurrTaskIDArray"));
                  EXPECT_EQ(store.List().size(), 1u);
                  // Counts keys, not calls: three writes failed, but the set and the delete of
                  // CurrTaskIDArray share one entry. A deletion waits like a changed value, or the
                  // old string would come back at the next start.
                  EXPECT_EQ(store.UnsavedCount(), 2u);
                  EXPECT_EQ(capture.Count("not saved"), 1)
                      << "one line for the whole spell, not one per write";
                  EXPECT_FALSE(store.Checkpoint());

                  LiftFileSizeLimit();
                  // The first write that succeeds takes the waiting ones with it: the count falls
                  // from 2 to 0 without a separate call, and the parent later finds all three
                  // changes in the file.
                  EXPECT_TRUE(store.SetInt("Item_Gold", 3));
                  EXPECT_EQ(store.UnsavedCount(), 0u);
                  EXPECT_TRUE(capture.Contains("now saved in"));
                  store.Close();
              }),
              0);
    KeyValueStore reader;
    ASSERT_TRUE(reader.OpenReadOnly(file));
    EXPECT_EQ(reader.GetInt("CurrLevel"), 8);
    EXPECT_FALSE(reader.HasKey("CurrTaskIDArray"));
    EXPECT_EQ(reader.GetInt("Item_Gold"), 3);
    EXPECT_TRUE(reader.IsSound());
}

TEST_F(FullDisk, UntilTheEndNamesTheValuesLostAndKeepsTheSave) {
    EXPECT_EQ(test::RunInChild([&] {
                  KeyValueStore store;
                  OpenWithNoRoomToGrow(store);
                  log::Capture capture;
                  EXPECT_FALSE(store.SetInt("CurrLevel", 8));
                  // Close is the last chance to write. The limit is still in force, so the value
                  // is given up and its key is named in the log, while the file keeps level 7.
                  store.Close();
                  ASSERT_EQ(capture.Count("lost: CurrLevel"), 1);
              }),
              0);
    EXPECT_EQ(SavedLevel(file), 7);
    EXPECT_TRUE(KeyValueStore::CheckFile(file).sound);
}

// ---- A write lock held by another process --------------------------------------------------------------


TEST(WriteLockElsewhere, WritesAreKeptInMemoryAndSavedOnceItIsGone) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.db";
    test::WriteSoundStore(file);
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    log::Capture capture;
    {
        // The lock lasts as long as this object, so the inner block decides when it is released.
        // The checkpoint after the block needs it gone.
        const auto other = test::WriterElsewhere(file);
        // Without the lock the writes below would succeed, and the failures would point at the
        // store and not at the helper.
        ASSERT_TRUE(other.Held());
        // Sixty writes, levels 8 to 67, go to the same key. Each replaces the value waiting before
        // it, so the last one is what remains, and the log still gets a single line.
        for (int32_t level = 8; level < 68; ++level)
            EXPECT_FALSE(store.SetInt("CurrLevel", level));
        EXPECT_EQ(store.GetInt("CurrLevel"), 67);
        // Reading works while the other process holds the write lock, and shows that none of the
        // sixty values has reached the file.
        EXPECT_EQ(SavedLevel(file), 7);
        EXPECT_EQ(capture.Count("not saved"), 1);
        EXPECT_TRUE(capture.Contains("locked"));
    }
    // Besides its own work, a checkpoint writes the waiting values, so no further change is needed
    // to save them.
    EXPECT_TRUE(store.Checkpoint());
    EXPECT_EQ(store.UnsavedCount(), 0u);
    EXPECT_EQ(SavedLevel(file), 67);
}

// ---- Two runs on one folder ----------------------------------------------------------------------------

TEST(SecondRunOfTheGame, PlaysOnACopyAndLeavesTheSaveToTheFirst) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.db";
    test::WriteSoundStore(file);
    // Both signals must exist before the child is started, so that the two processes share them.
    test::Signal opened, finish;
    test::ChildProcess first([&] {
        // Nothing is ever sent on this signal: the wait below ends when its sending ends are
        // closed. The child's inherited copy must go too, or the child would keep itself waiting.
        finish.CloseSendingEnd();
        KeyValueStore store;
        EXPECT_TRUE(store.Open(file));
        opened.Send();
        finish.Wait();
        EXPECT_TRUE(store.SetInt("CurrLevel", 9));
    });
    // Holds the second open back until the first run has the store, which makes the order certain
    // and not a race.
    opened.Wait();
    test::ExpectLoggedError expected("another run of the game is using its folder");
    log::Capture capture;
    KeyValueStore second;
    EXPECT_FALSE(second.Open(file));
    EXPECT_TRUE(capture.Contains("another run of the game is using its folder"));
    EXPECT_TRUE(capture.Contains("progress of this run will not be saved"));
    EXPECT_EQ(second.GetInt("CurrLevel"), 7);
    // Succeeds in memory alone. The file gets the first run's 9, never this 100.
    EXPECT_TRUE(second.SetInt("CurrLevel", 100));
    finish.CloseSendingEnd();
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(SavedLevel(file), 9);

    // Once the first run has ended, the folder is free again.
    ASSERT_TRUE(second.Open(file));
    // The same object is opened again, this time on the file. The 100 it held in memory gives way
    // to the saved 9 and is not written over it.
    EXPECT_EQ(second.GetInt("CurrLevel"), 9);
}

struct TwoStartsCase {
    const char* name;
    DamagedFile first;
    DamagedFile second;
    int expectedOwners; // runs whose writes reach the file
};

class TwoStartsOnANewFolder : public ::testing::TestWithParam<TwoStartsCase> {};

// Starts two processes as close together as possible on a folder that does not exist yet. The
// half-made store of one must not look damaged to the other and be moved away.
TEST_P(TwoStartsOnANewFolder, NeitherSetsTheNewStoreAside) {
    // The outcome depends on timing, so a single round could miss a clash.
    for (int round = 0; round < 10; ++round) {
        test::TempFolder folder;
        // The data folder is not created here, so the two runs also meet while making it.
        const fs::path file = folder / "data" / "prefs.db";
        test::Signal start, reports, finish;
        auto run = [&](DamagedFile mode, const char* key) {
            // The mode and key are copied because they are parameters of the outer lambda and are
            // gone by the time the child uses them. The signals live in the enclosing round and
            // can be taken by reference.
            return [&, mode, key] {
                start.CloseSendingEnd();
                finish.CloseSendingEnd();
                start.Wait();
                log::Capture capture;
                KeyValueStore store;
                const bool opened = store.Open(file, mode);
                // The one accepted reason for a failed open is that the other run has the folder.
                EXPECT_TRUE(opened || capture.Contains("another run of the game")) << store.OpenError();
                EXPECT_FALSE(capture.Contains("moved"));
                // A write the other run's lock turns away waits in memory for the close.
                store.SetInt(key, 1);
                // Tells the parent whether this run owns the file or plays from memory.
                reports.Send(opened ? 'o' : 'm');
                // Both keep the store open until both have opened, as two real runs would.
                finish.Wait();
                store.Close();
            };
        };
        test::ChildProcess first(run(GetParam().first, "first"));
        test::ChildProcess second(run(GetParam().second, "second"));
        // Both children exist and wait by now, so closing the last sending end lets them go
        // together.
        start.CloseSendingEnd();
        // Takes one report from each child. They may arrive in either order, which does not matter
        // to the sum.
        const int owners = (reports.Wait() == 'o') + (reports.Wait() == 'o');
        finish.CloseSendingEnd();
        ASSERT_EQ(first.Wait(), 0) << "round " << round;
        ASSERT_EQ(second.Wait(), 0) << "round " << round;
        ASSERT_EQ(owners, GetParam().expectedOwners) << "round " << round;
        EXPECT_FALSE(AnySetAside(file.parent_path()));
        KeyValueStore reader;
        ASSERT_TRUE(reader.OpenReadOnly(file)) << reader.OpenError();
        // Each run writes one key of its own, so the number of saved keys equals the number of
        // owners: 1 for two games, 2 when a tool takes part. A lost write or one from a run
        // without the file would break this.
        EXPECT_EQ(static_cast<int>(reader.List().size()), owners);
        EXPECT_TRUE(reader.IsSound());
    }
}

// Two opens that may move a damaged file aside exclude each other. An open that refuses damage can
// share the file with either kind, so those pairs both own it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoStartsOnANewFolder,
    ::testing::Values(TwoStartsCase{"TwoGames", DamagedFile::MoveAside, DamagedFile::MoveAside, 1},
                      TwoStartsCase{"GameAndTool", DamagedFile::MoveAside, DamagedFile::Refuse, 2},
                      TwoStartsCase{"TwoTools", DamagedFile::Refuse, DamagedFile::Refuse, 2}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace umbra
