/*
 * Exercises the key-value store through its public calls against real files in temporary folders.
 * Values are written through one connection and read back through the same one, a reopened one or
 * a second one open at the same time, which separates what the writer remembers from what the file
 * holds. Parameterised suites cover the value kinds and the reads that ask for the wrong kind.
 * Other tests cover grouped writes, including a child process killed inside a group, oversized
 * input, and stores without a file.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include "tests/support/LoggedErrors.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <variant>

#include <csignal>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace umbra {
namespace {

using Value = std::variant<int32_t, float, std::string>;

// One value to write and read back. The name becomes part of the test's name, where GoogleTest
// accepts only letters, digits and underscores, so odd keys such as the quoted one are described
// and not repeated there.
struct RoundTripCase {
    const char* name;
    std::string key;
    Value value;
};

// get_if gives null for the kinds the variant does not hold, so exactly one setter runs and
// decides the flag. A fatal assertion in this helper ends only the helper; the calling test goes
// on to its own checks.
void Store(KeyValueStore& store, const std::string& key, const Value& value) {
    bool written = false;
    if (const auto* i = std::get_if<int32_t>(&value)) written = store.SetInt(key, *i);
    if (const auto* f = std::get_if<float>(&value)) written = store.SetFloat(key, *f);
    if (const auto* s = std::get_if<std::string>(&value)) written = store.SetString(key, *s);
    ASSERT_TRUE(written) << key;
}

/// Reads the value back as the kind it was written with; floats compare bit for bit (NaN, -0).
void ExpectHolds(KeyValueStore& store, const std::string& key, const Value& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
        EXPECT_EQ(store.GetInt(key), *i);
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(store.GetString(key), *s);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        const std::optional<float> back = store.GetFloat(key);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(*f)) << *back << " vs " << *f;
    }
}

class KeyValueStoreRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(KeyValueStoreRoundTrip, KeepsTheValueInMemoryAndAcrossReopening) {
    test::TempFolder folder;
    const auto file = folder / "prefs.db";
    const RoundTripCase& c = GetParam();
    {
        // The inner scope destroys the first connection before the second opens, so the later read
        // has to come from the file.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        Store(store, c.key, c.value);
        ExpectHolds(store, c.key, c.value);
    }
    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    ExpectHolds(reopened, c.key, c.value);
    EXPECT_EQ(reopened.List().size(), 1u);
}

// StringWithNul passes its length of 3, since building the string from the bare literal would stop
// at the nul and test just "a". The quoted key would break a statement that pasted keys into its
// SQL text, and the key must still come back as a single row.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueStoreRoundTrip,
    ::testing::Values(RoundTripCase{"IntZero", "k", int32_t{0}},
                      RoundTripCase{"IntMin", "k", std::numeric_limits<int32_t>::min()},
                      RoundTripCase{"IntMax", "k", std::numeric_limits<int32_t>::max()},
                      RoundTripCase{"FloatTenth", "k", 0.1f}, RoundTripCase{"FloatNegativeZero", "k", -0.0f},
                      RoundTripCase{"FloatMax", "k", std::numeric_limits<float>::max()},
                      RoundTripCase{"FloatSubnormal", "k", std::numeric_limits<float>::denorm_min()},
                      RoundTripCase{"FloatInfinity", "k", -std::numeric_limits<float>::infinity()},
                      RoundTripCase{"FloatNaN", "k", std::numeric_limits<float>::quiet_NaN()},
                      RoundTripCase{"StringEmpty", "k", std::string()},
                      RoundTripCase{"StringUtf8", "k", std::string("金币 ✓")},
                      RoundTripCase{"StringWithNul", "k", std::string("a\0b", 3)},
                      RoundTripCase{"StringLong", "k", std::string(100000, 'x')},
                      RoundTripCase{"KeyEmpty", "", int32_t{5}},
                      RoundTripCase{"KeyWithQuotes", "O'Brien \"; DROP TABLE prefs; --", int32_t{5}},
                      RoundTripCase{"KeyUtf8", "Item_金币", std::string("3,0;7,2;")}),
    [](const auto& param) { return std::string(param.param.name); });

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.Open(folder / "prefs.db")); }

    // Declared before the store, so it is destroyed after it: the connection goes away while the
    // folder object still exists.
    test::TempFolder folder;
    KeyValueStore store;
};

// Absence is reported as nullopt and not as 0 or an empty string, which are values a key can
// really hold, as the round-trip cases IntZero and StringEmpty show.
TEST_F(KeyValueStoreTest, AbsentKeysReadAsNothing) {
    EXPECT_FALSE(store.HasKey("Gold"));
    EXPECT_EQ(store.GetInt("Gold"), std::nullopt);
    EXPECT_EQ(store.GetFloat("Gold"), std::nullopt);
    EXPECT_EQ(store.GetString("Gold"), std::nullopt);
    EXPECT_EQ(store.GetEntry("Gold"), std::nullopt);
}

TEST_F(KeyValueStoreTest, AKeyHoldsOnlyTheKindWrittenLast) {
    ASSERT_TRUE(store.SetFloat("k", 1.5f));
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetKind("k"), ValueKind::Float);
    // A float of 1.5 is not converted to 1 or to text: a read of another kind yields nothing.
    // Writing the string below then replaces the row, kind included, so the list still has one
    // entry and the float is gone.
    EXPECT_EQ(store.GetInt("k"), std::nullopt);
    EXPECT_EQ(store.GetString("k"), std::nullopt);

    ASSERT_TRUE(store.SetString("k", "text"));
    EXPECT_EQ(store.GetFloat("k"), std::nullopt);
    EXPECT_EQ(store.GetString("k"), "text");
    EXPECT_EQ(store.List().size(), 1u);
}

TEST_F(KeyValueStoreTest, KeysAreExactAndCaseSensitive) {
    ASSERT_TRUE(store.SetInt("CurrLevel", 3));
    EXPECT_FALSE(store.HasKey("currlevel"));
    EXPECT_FALSE(store.HasKey("CurrLevel "));
    EXPECT_EQ(store.GetInt("CurrLevel"), 3);
}

TEST_F(KeyValueStoreTest, DeletionsPersist) {
    ASSERT_TRUE(store.SetInt("a", 1));
    ASSERT_TRUE(store.SetInt("b", 2));
    ASSERT_TRUE(store.SetInt("c", 3));
    ASSERT_TRUE(store.DeleteKey("b"));
    // Deleting an absent key counts as success, as the state asked for already holds.
    EXPECT_TRUE(store.DeleteKey("never-there"));
    {
        // A second connection as a tool opens it: the game's own open would leave a folder in use alone.
        KeyValueStore reopened;
        ASSERT_TRUE(reopened.Open(store.File(), DamagedFile::Refuse));
        EXPECT_FALSE(reopened.HasKey("b"));
        EXPECT_EQ(reopened.GetInt("c"), 3);
        // The second connection clears the file while the fixture's store is still open. That
        // store is closed and opened again before the list is read, so the check sees the state
        // kept in the file.
        ASSERT_TRUE(reopened.DeleteAll());
    }
    store.Close();
    ASSERT_TRUE(store.Open(folder / "prefs.db"));
    EXPECT_TRUE(store.List().empty());
}

// The keys are written as b, c, a but must come back as a, b, c, so the order comes from the keys
// and not from the time of writing. The value text of 0.1f must be the short "0.1", not the digits
// of its nearest binary value, 0.100000001….
TEST_F(KeyValueStoreTest, ListsEveryKeyInOrderWithItsValueText) {
    ASSERT_TRUE(store.SetString("b", "two words"));
    ASSERT_TRUE(store.SetFloat("c", 0.1f));
    ASSERT_TRUE(store.SetInt("a", -7));
    const std::vector<StoreEntry> entries = store.List();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].kind, ValueKind::Int);
    EXPECT_EQ(entries[0].value, "-7");
    EXPECT_EQ(entries[1].value, "two words");
    EXPECT_EQ(entries[2].kind, ValueKind::Float);
    EXPECT_EQ(entries[2].value, "0.1");
}

TEST_F(KeyValueStoreTest, ASecondConnectionSeesEveryWriteAtOnce) {
    // Write-through: nothing is held back in the writer, another process would see the same.
    KeyValueStore reader;
    ASSERT_TRUE(reader.OpenReadOnly(store.File()));
    for (int32_t i = 0; i < 20; ++i) {
        ASSERT_TRUE(store.SetInt("counter", i));
        EXPECT_EQ(reader.GetInt("counter"), i);
    }
}

// A price and what it bought are one change of the file: a kill anywhere inside leaves neither, and the
// writer reads its own held values meanwhile. Pairs nest, and only the outermost end writes.
TEST_F(KeyValueStoreTest, WritesTogetherReachTheFileAllAtOnceOrNotAtAll) {
    ASSERT_TRUE(store.SetInt("Actor_Lock_2", 1));
    ASSERT_TRUE(store.SetString("Item_Gold", "1200"));
    KeyValueStore reader;
    ASSERT_TRUE(reader.OpenReadOnly(store.File()));

    store.BeginWritesTogether();
    EXPECT_TRUE(store.SetInt("Actor_Lock_2", 0));
    store.BeginWritesTogether();
    EXPECT_TRUE(store.SetString("Item_Gold", "200"));
    // Ends the inner pair only. One pair is still open, so this returns true with nothing written,
    // and the reader below must go on seeing 1 and 1200 until the outer end.
    EXPECT_TRUE(store.EndWritesTogether());
    EXPECT_EQ(store.GetString("Item_Gold"), "200");
    EXPECT_EQ(reader.GetInt("Actor_Lock_2"), 1) << "the file has taken nothing yet";
    EXPECT_EQ(reader.GetString("Item_Gold"), "1200");
    EXPECT_TRUE(store.EndWritesTogether());
    EXPECT_EQ(reader.GetInt("Actor_Lock_2"), 0);
    EXPECT_EQ(reader.GetString("Item_Gold"), "200");
    EXPECT_EQ(store.UnsavedCount(), 0u);
}

TEST(KeyValueStoreKilled, InsideWritesTogetherLeavesNoneOfThem) {
    test::TempFolder folder;
    const auto file = folder / "prefs.db";
    {
        // The parent closes its connection before the fork, because an SQLite connection must not
        // be carried into a child process. The child opens one of its own.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file, DamagedFile::Refuse));
        ASSERT_TRUE(store.SetInt("Actor_Lock_2", 1));
        ASSERT_TRUE(store.SetString("Item_Gold", "1200"));
    }
    const pid_t child = fork();
    if (child == 0) {
        KeyValueStore store;
        // _exit leaves without running the test framework's cleanup in the child's copy of the
        // process. Its exit status also lets the parent tell a failed open from the kill, since
        // WIFSIGNALED is false after a normal exit.
        if (!store.Open(file, DamagedFile::Refuse)) _exit(2);
        store.BeginWritesTogether();
        store.SetInt("Actor_Lock_2", 0);
        store.SetString("Item_Gold", "200");
        // SIGKILL cannot be caught, so no destructor and no EndWritesTogether runs: the two writes
        // above are cut off while still held back.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    KeyValueStore reader;
    ASSERT_TRUE(reader.OpenReadOnly(file));
    EXPECT_EQ(reader.GetInt("Actor_Lock_2"), 1);
    EXPECT_EQ(reader.GetString("Item_Gold"), "1200");
}

/// Address space for a value far larger than the store takes, never touched, so no memory is used.
class UntouchedBytes {
public:
    // A failed mapping leaves the start null and throws nothing, so callers must check Mapped
    // before they use View. The pages are readable only, and MAP_NORESERVE asks for no swap to be
    // set aside for the 4 GiB.
    explicit UntouchedBytes(size_t size) : size_(size) {
        void* start = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        start_ = start == MAP_FAILED ? nullptr : static_cast<const char*>(start);
    }
    ~UntouchedBytes() {
        if (start_ != nullptr) munmap(const_cast<char*>(start_), size_);
    }
    // A copy would hold the same address, and the second destructor would unmap a range that is
    // already gone.
    UntouchedBytes(const UntouchedBytes&) = delete;
    UntouchedBytes& operator=(const UntouchedBytes&) = delete;

    bool Mapped() const { return start_ != nullptr; }
    std::string_view View() const { return {start_, size_}; }

private:
    const char* start_ = nullptr;
    size_t size_;
};

TEST_F(KeyValueStoreTest, RefusesAKeyOrValueTooLargeForARowAndSaysSo) {
    // Past 4 GiB the size would wrap to a few bytes in a 32-bit length.
    const UntouchedBytes huge((size_t{1} << 32) + 5);
    ASSERT_TRUE(huge.Mapped());
    ASSERT_TRUE(store.SetString("CurrTaskIDArray", "1,5;"));
    test::ExpectLoggedError expected("was not stored");
    log::Capture capture;
    EXPECT_FALSE(store.SetString("CurrTaskIDArray", huge.View()));
    // The same bytes serve as a key here, so the limit is tested on both sides of a row. Each
    // refusal logs its own line, hence the count of 2 below.
    EXPECT_FALSE(store.SetInt(huge.View(), 1));
    ASSERT_EQ(capture.Count("was not stored"), 2);
    EXPECT_EQ(capture.Lines()[0].level, log::Level::Error);
    EXPECT_TRUE(capture.Contains("key CurrTaskIDArray")) << capture.Lines()[0].text;
    // The reported size counts key and value together: 15 characters of CurrTaskIDArray plus
    // 4294967301 bytes of value make 4294967316.
    EXPECT_TRUE(capture.Contains("4294967316 bytes")) << capture.Lines()[0].text;
    EXPECT_EQ(store.GetString("CurrTaskIDArray"), "1,5;");
    EXPECT_EQ(store.UnsavedCount(), 0u) << "a refused value must not wait to be written later";
    EXPECT_EQ(store.List().size(), 1u);
}

// One mismatch between the kind written and the kind read. The write must use key "k", as the test
// looks that key up again, and said is the fragment expected in the warning.
struct WrongKindCase {
    const char* name;
    std::function<void(KeyValueStore&)> write;
    std::function<bool(KeyValueStore&)> readGivesNothing;
    const char* said;
};

class KeyValueStoreWrongKind : public KeyValueStoreTest,
                               public ::testing::WithParamInterface<WrongKindCase> {};

TEST_P(KeyValueStoreWrongKind, ReadsAsAbsentAndSaysSoOncePerKey) {
    GetParam().write(store);
    // Capturing starts after the write, so the single line counted below stems from the reads. The
    // first read warns and the second stays silent, which keeps a key polled over and over from
    // flooding the log.
    log::Capture capture;
    EXPECT_TRUE(GetParam().readGivesNothing(store));
    EXPECT_TRUE(GetParam().readGivesNothing(store));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, log::Level::Warning);
    EXPECT_TRUE(capture.Contains(GetParam().said)) << capture.Lines()[0].text;
    // The wrong-kind read leaves the row in place: the key still exists although its value was
    // reported as absent.
    EXPECT_TRUE(store.HasKey("k"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueStoreWrongKind,
    ::testing::Values(
        WrongKindCase{"StringReadAsInt", [](KeyValueStore& s) { ASSERT_TRUE(s.SetString("k", "3")); },
                      [](KeyValueStore& s) { return !s.GetInt("k"); },
                      "key k holds kind string but is read as kind int"},
        WrongKindCase{"IntReadAsString", [](KeyValueStore& s) { ASSERT_TRUE(s.SetInt("k", 3)); },
                      [](KeyValueStore& s) { return !s.GetString("k"); },
                      "key k holds kind int but is read as kind string"},
        WrongKindCase{"FloatReadAsInt", [](KeyValueStore& s) { ASSERT_TRUE(s.SetFloat("k", 0.5f)); },
                      [](KeyValueStore& s) { return !s.GetInt("k"); },
                      "key k holds kind float but is read as kind int"},
        WrongKindCase{"IntReadAsFloat", [](KeyValueStore& s) { ASSERT_TRUE(s.SetInt("k", 1)); },
                      [](KeyValueStore& s) { return !s.GetFloat("k"); },
                      "key k holds kind int but is read as kind float"}),
    [](const auto& param) { return std::string(param.param.name); });

// A store that was not opened on a file still takes writes, and its checkpoint succeeds with no
// file to copy into. OpenInMemory starts over with an empty store, so the key written before it is
// gone.
TEST(KeyValueStoreInMemory, WorksWithoutAFileAndStartsEmpty) {
    KeyValueStore store;
    EXPECT_TRUE(store.File().empty());
    ASSERT_TRUE(store.SetInt("a", 1));
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(store.IsSound());
    EXPECT_TRUE(store.Checkpoint());
    store.OpenInMemory();
    EXPECT_FALSE(store.HasKey("a"));
}

// A read-only open must fail on a missing file and leave the folder as it was. The error text has
// to name the file, so a caller can report it as it stands.
TEST(KeyValueStoreReadOnly, NeverCreatesAMissingFile) {
    test::TempFolder folder;
    KeyValueStore store;
    EXPECT_FALSE(store.OpenReadOnly(folder / "prefs.db"));
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.db"));
    EXPECT_NE(store.OpenError().find("prefs.db"), std::string::npos);
}

} // namespace
} // namespace umbra
