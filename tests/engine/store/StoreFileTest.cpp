// How the store treats its file: damaged or foreign files are set aside and never overwritten, paths it
// cannot use leave the game running in memory, a file held by another process is left alone, and the
// journal is copied into the file only when asked.
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include "tests/support/HeldElsewhere.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace umbra {
namespace {

namespace fs = std::filesystem;

// Reads through istreambuf_iterator, which keeps whitespace bytes that formatted input would skip.
// A file that cannot be opened yields an empty string and no error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content, since an ofstream truncates by default. The temporary stream is
// destroyed at the end of the statement, so the bytes are flushed and the file closed before the
// caller opens it.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

/// Sets a big-endian 32-bit field of the database header (user_version at 60, application_id at 68).
void PatchHeader(const fs::path& file, size_t offset, uint32_t value) {
    // The whole file is read, changed in memory and written back, because WriteBytes truncates.
    // The most significant byte goes first: a value of 9 is stored as 00 00 00 09.
    std::string bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), offset + 4);
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    WriteBytes(file, bytes);
}
constexpr size_t kUserVersionOffset = 60;
constexpr size_t kApplicationIdOffset = 68;

// The length is compared first, because the unsigned subtraction would wrap for a text shorter
// than the ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// Store files in the folder whose names mark them as set aside (their journal companions left out).
std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A journal is moved aside under its file's new name, so it carries the ".damaged-" mark
        // too. Counting it would make one damaged store look like two.
        const bool companion = EndsWith(name, "-wal") || EndsWith(name, "-shm") || EndsWith(name, "-journal");
        if (name.find(".damaged-") != std::string::npos && !companion) found.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

/// A real store with enough rows to span several pages, closed so that everything is in the file.
void MakeFullStore(const fs::path& file) {
    // 300 values of 100 bytes are 30000 bytes before keys and overhead, more than seven pages of
    // 4096, so the pages wrecked by the DamagedPages case do exist.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(store.SetString("key" + std::to_string(i), std::string(100, 'v')));
    store.Close();
}

// One way for a store file to be unusable. The damage function gets a path and has to create the
// file there itself, since the fixture supplies only the folder.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* problem; // a fragment of the logged reason
};

class DamagedStoreFile : public ::testing::TestWithParam<DamageCase> {
protected:
    // The folder must stay declared before the file path, whose initialiser reads it.
    test::TempFolder folder;
    fs::path file = folder / "prefs.db";
};

TEST_P(DamagedStoreFile, IsSetAsideUntouchedAndAFreshStoreStarts) {
    GetParam().damage(file);
    // Taken before the open, as afterwards the same path holds the fresh store.
    const std::string original = ReadBytes(file);
    test::ExpectLoggedError setAside("started a fresh store");
    log::Capture capture;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));

    const std::vector<fs::path> aside = AsideFiles(folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original);
    // One line must tell the whole story: the original path, the place the file went to, and the
    // reason.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, log::Level::Error);
    EXPECT_TRUE(capture.Contains(file.string()));
    EXPECT_TRUE(capture.Contains(aside[0].string()));
    EXPECT_TRUE(capture.Contains(GetParam().problem)) << capture.Lines()[0].text;

    EXPECT_TRUE(store.List().empty());
    // The fresh store has to be a working one on disk, not a fallback in memory: a value written
    // now must survive closing and reopening at the original path.
    ASSERT_TRUE(store.SetInt("CurrLevel", 2));
    store.Close();
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("CurrLevel"), 2);
    EXPECT_TRUE(reopened.IsSound());
}

TEST_P(DamagedStoreFile, NeverOverwritesAFileSetAsideEarlier) {
    GetParam().damage(file);
    const std::string first = ReadBytes(file);
    test::ExpectLoggedError setAside("started a fresh store");
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
    }
    // The same damage again within the same second must find a name of its own.
    fs::remove(file);
    GetParam().damage(file);
    // The suffix makes the second file differ from the first. Were the earlier one overwritten,
    // the contents found below could not match both. The added bytes are part of what must be
    // preserved.
    WriteBytes(file, ReadBytes(file) + "second");
    const std::string second = ReadBytes(file);
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));

    const std::vector<fs::path> aside = AsideFiles(folder.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // Both lists are sorted because the names of the files set aside do not tell the test which of
    // the two came first.
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

// With Refuse the decision stays with the caller: the reason is found in OpenError, nothing is
// logged, and neither the bytes nor the name of the file change. CheckFile is held to the same
// rule of looking without touching.
TEST_P(DamagedStoreFile, IsOnlyReportedWhenTheCallerRefusesDamage) {
    GetParam().damage(file);
    const std::string original = ReadBytes(file);
    log::Capture capture;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(file, DamagedFile::Refuse));
    EXPECT_NE(store.OpenError().find(GetParam().problem), std::string::npos) << store.OpenError();
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
    EXPECT_TRUE(capture.Lines().empty());

    const StoreCheck check = KeyValueStore::CheckFile(file);
    EXPECT_FALSE(check.sound);
    EXPECT_FALSE(check.problem.empty());
    EXPECT_EQ(ReadBytes(file), original);
}

// The cases go from bytes that are no database at all, through a database with broken pages or
// misordered rows, to intact databases whose header marks them as belonging to something else.
// TruncatedHeader writes 15 characters, one short of SQLite's 16-byte signature, which ends in a
// nul.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreFile,
    ::testing::Values(
        DamageCase{"NotADatabase", [](const fs::path& f) { WriteBytes(f, std::string(5000, '\x5a')); },
                   "not a database"},
        DamageCase{"TruncatedHeader", [](const fs::path& f) { WriteBytes(f, "SQLite format 3"); },
                   "not a database"},
        DamageCase{"DamagedPages",
                   [](const fs::path& f) {
                       MakeFullStore(f);
                       // SQLite counts pages from 1, so page 2 starts at 2 * 4096 - 4096 = 4096
                       // and page 4 at 12288. Page 1, which carries the file header, keeps its
                       // bytes, so the damage shows only once the tree pages are read.
                       std::string bytes = ReadBytes(f);
                       // Wreck the headers of two b-tree pages; the file header stays valid.
                       for (size_t page : {2, 4})
                           bytes.replace(page * 4096 - 4096, 12, 12, '\xff');
                       WriteBytes(f, bytes);
                   },
                   "malformed"},
        DamageCase{"RowsOutOfKeyOrder", [](const fs::path& f) { test::WriteStoreWithRowsOutOfKeyOrder(f); },
                   "PRIMARY KEY order"},
        DamageCase{"ForeignDatabase",
                   [](const fs::path& f) {
                       MakeFullStore(f);
                       // Only the application id changes; the pages remain a well-formed database.
                       // The refusal must therefore come from the id and not from a failed
                       // integrity check.
                       PatchHeader(f, kApplicationIdOffset, 0x12345678);
                   },
                   "another application"},
        DamageCase{"NewerLayoutVersion",
                   [](const fs::path& f) {
                       MakeFullStore(f);
                       // A layout number the store does not know must be refused even though the
                       // rows themselves are readable. The number appears in the expected message.
                       PatchHeader(f, kUserVersionOffset, 9);
                   },
                   "layout version 9"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DamagedStoreJournal, MovesAsideWithItsFile) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.db";
    WriteBytes(file, std::string(4096, 'x'));
    WriteBytes(folder / "prefs.db-wal", "journal bytes");
    test::ExpectLoggedError setAside("started a fresh store");
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    const std::vector<fs::path> aside = AsideFiles(folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    // SQLite finds a journal by adding "-wal" to the database's name, so the two must be renamed
    // alike for the pair to stay together.
    EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "journal bytes");
    store.Close();
    EXPECT_FALSE(fs::exists(folder / "prefs.db-wal"))
        << "a journal left behind would be replayed into the fresh store";
}

// A path no store can be opened at. The function prepares the obstacle inside the folder and
// returns the path to try.
struct UnusablePathCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> make; // returns the store path to open
};

class UnusableStorePath : public ::testing::TestWithParam<UnusablePathCase> {};

// Open returns false here, yet the store must go on taking writes. The empty File() is how a
// caller sees that the values live in memory only.
TEST_P(UnusableStorePath, IsLeftAloneAndTheStoreWorksInMemory) {
    test::TempFolder folder;
    const fs::path file = GetParam().make(folder.Path());
    test::ExpectLoggedError expected("progress of this run will not be saved");
    log::Capture capture;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(file));
    EXPECT_TRUE(capture.Contains(file.string()));
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
    EXPECT_TRUE(store.File().empty());
    ASSERT_TRUE(store.SetInt("a", 1));
    EXPECT_EQ(store.GetInt("a"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableStorePath,
                         ::testing::Values(UnusablePathCase{"PathIsAFolder",
                                                            [](const fs::path& folder) {
                                                                fs::create_directory(folder / "prefs.db");
                                                                return folder / "prefs.db";
                                                            }},
                                           UnusablePathCase{"ParentIsAFile",
                                                            [](const fs::path& folder) {
                                                                // A regular file stands where a folder is needed, so
                                                                // nothing can be opened or created beneath it.
                                                                WriteBytes(folder / "data", "x");
                                                                return folder / "data" / "prefs.db";
                                                            }}),
                         [](const auto& param) { return std::string(param.param.name); });

/// Holds SQLite's exclusive lock on a file from another process, as a writer in the middle of a
/// rollback-journal commit does (the lock bytes of SQLite's Unix file-locking protocol).
test::HeldElsewhere OtherProcessLock(const fs::path& file) {
    // The lock has to come from another process, because fcntl record locks do not conflict within
    // the process that owns them.
    return test::HeldElsewhere([file] {
        constexpr off_t kPendingByte = 0x40000000;
        constexpr off_t kSharedSize = 510;
        const int fd = open(file.c_str(), O_RDWR | O_CREAT, 0644);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kPendingByte;
        // Covers the pending byte, the reserved byte after it and the 510 shared bytes: 512 in a
        // row from 0x40000000. A reader needs a lock inside this range, so reading is blocked as
        // well as writing.
        lock.l_len = 2 + kSharedSize;
        // F_SETLK returns at once where the range is taken, so a failure is reported and does not
        // hang. The descriptor stays open on purpose: closing it would release the process's locks
        // on the file.
        return fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0;
    });
}

TEST(BusyStoreFile, IsNotMistakenForADamagedOne) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.db";
    // SQLite takes a file of zero length for a new, empty database, so once the lock is gone the
    // same path opens normally.
    WriteBytes(file, "");
    {
        // Lives until the end of the inner block. The open after that block succeeds only because
        // the lock has ended with it.
        const auto other = OtherProcessLock(file);
        ASSERT_TRUE(other.Held());
        test::ExpectLoggedError expected("locked");
        KeyValueStore store;
        EXPECT_FALSE(store.Open(file));
        EXPECT_TRUE(AsideFiles(folder.Path()).empty());
        EXPECT_TRUE(fs::exists(file));
    }
    KeyValueStore store;
    EXPECT_TRUE(store.Open(file));
}

TEST(StoreCheckpoint, RunsOnlyWhenAskedAndEmptiesTheJournal) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.db";
    const fs::path journal = folder / "prefs.db-wal";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    // Moves what opening the store wrote out of the journal first, so the size taken next is a
    // settled baseline for the comparisons.
    ASSERT_TRUE(store.Checkpoint());
    const auto fileSizeBefore = fs::file_size(file);
    // Well past the thousand pages after which SQLite would checkpoint on its own.
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(store.SetString("key" + std::to_string(i), std::string(200, 'v')));
    // The unchanged size shows that none of the 1500 writes triggered a checkpoint, while the
    // journal has grown past 1000 * 4096 = 4096000 bytes.
    EXPECT_EQ(fs::file_size(file), fileSizeBefore);
    EXPECT_GT(fs::file_size(journal), 1000u * 4096u);

    ASSERT_TRUE(store.Checkpoint());
    // The journal must be cut to zero length. A checkpoint that merely marked it for reuse would
    // leave its size as it was.
    EXPECT_EQ(fs::file_size(journal), 0u);
    EXPECT_GT(fs::file_size(file), fileSizeBefore);
    EXPECT_TRUE(store.IsSound());
    store.Close();

    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.List().size(), 1500u);
}

/// Tries a row with a kind the table must refuse, straight through SQLite.
int InsertRowOfUnknownKind(const fs::path& file) {
    // Bypasses the store's own setters, so that the refusal can come only from the table's
    // constraints. The code is kept until the connection is closed and then returned.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const int code = sqlite3_exec(db, "INSERT INTO prefs VALUES ('k', 'bool', 1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return code;
}

TEST(EarlierStoreLayout, OpensWithItsValuesAndIsBroughtToTheCurrentForm) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.db";
    test::WriteStoreOfTheEarlierForm(file);
    {
        KeyValueStore reader;
        ASSERT_TRUE(reader.OpenReadOnly(file)) << reader.OpenError();
        EXPECT_EQ(reader.GetInt("CurrLevel"), 4);
    }
    // The old definition still contains "kind IN" after the read-only open. Conversion is left to
    // the writing open below, after which the same text must be gone.
    EXPECT_NE(test::TableDefinition(file).find("kind IN"), std::string::npos) << "a reader changed the file";

    log::Capture capture;
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        // Bringing the file to the current form is routine and must stay silent, unlike setting a
        // file aside.
        EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0].text;
        EXPECT_EQ(store.GetInt("CurrLevel"), 4);
        EXPECT_EQ(store.GetString("Item_Gold"), "12.5");
        EXPECT_TRUE(store.IsSound());
        ASSERT_TRUE(store.SetInt("CurrLevel", 5));
        store.Close();
    }
    EXPECT_EQ(test::TableDefinition(file).find("kind IN"), std::string::npos);
    // The low eight bits of an SQLite result are its primary code. An extended code such as
    // SQLITE_CONSTRAINT_CHECK, 275, is thereby reduced to 19, which is SQLITE_CONSTRAINT.
    EXPECT_EQ(InsertRowOfUnknownKind(file) & 0xff, SQLITE_CONSTRAINT)
        << "the table must still refuse unknown kinds";
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("CurrLevel"), 5);
    // Two rows are CurrLevel and Item_Gold: the conversion lost neither, and the refused insert
    // left nothing behind.
    EXPECT_EQ(reopened.List().size(), 2u);
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
}

TEST(StoreCheckFile, ReportsASoundFileAndAMissingOne) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.db";
    // A missing file counts as not sound, and asking about it must not create one, as a plain
    // SQLite open could.
    EXPECT_FALSE(KeyValueStore::CheckFile(file).sound);
    EXPECT_FALSE(fs::exists(file));
    MakeFullStore(file);
    const StoreCheck check = KeyValueStore::CheckFile(file);
    EXPECT_TRUE(check.sound) << check.problem;
}

} // namespace
} // namespace umbra
