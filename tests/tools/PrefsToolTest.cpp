// Runs the built umbra-prefs against real store files, the way people and scripts use it.
#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "game/frame/PlayerPrefsTools.h"

#include "tests/support/StoreFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using umbra::Prefs;

using umbra::test::ReadFileBytes;
using umbra::test::ToolRun;

// Base of all the tests here: each test gets its own temporary folder as data directory, so no
// value set by one test can be seen by another. The tool runs against that folder, and a test can
// open the same store through Prefs between runs.
class PrefsToolTest : public ::testing::Test {
protected:
    // The run within which a test opens the store itself; its end closes the store again.
    umbra::Engine engine;

    // Puts the data directory in front of the given arguments, so that the verb follows it. With
    // withDataDir false the arguments go through untouched, for usage mistakes and for tests that
    // pass a --data-dir of their own.
    ToolRun Run(std::vector<std::string> args, bool withDataDir = true) {
        if (withDataDir) args.insert(args.begin(), {"--data-dir", folder.Path().string()});
        return umbra::test::RunTool("umbra-prefs", args);
    }

    // The store file inside the data directory. Tests check that it is absent to prove that a run
    // wrote nothing, or fill it with damaged bytes before the tool runs.
    fs::path File() const { return folder / "prefs.db"; }

    umbra::test::TempFolder folder;
};

// One value for a set and get round trip: kind and value go to set as typed, and printed is what
// get must write, without the closing newline.
struct SetGetCase {
    const char* name;
    const char* kind;
    const char* value;
    const char* printed;
};

class PrefsToolSetGet : public PrefsToolTest, public ::testing::WithParamInterface<SetGetCase> {};

TEST_P(PrefsToolSetGet, PrintsTheStoredValueAlone) {
    ASSERT_EQ(Run({"set", "key", GetParam().kind, GetParam().value}).exitCode, 0);
    // A second run of the tool, so the value can only have come from the store file and not from
    // memory.
    const ToolRun get = Run({"get", "key"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, std::string(GetParam().printed) + "\n");
}

// What is printed need not be what was typed: a bool comes back as 1 or 0, 1e20 as 1E+20, and
// 0.30000000000000004 as 0.3 because the output carries fewer digits than a double holds. The
// lambda turns each name into the test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsToolSetGet,
    ::testing::Values(SetGetCase{"Int", "int", "-42", "-42"}, SetGetCase{"Float", "float", "0.1", "0.1"},
                      SetGetCase{"String", "string", "two words", "two words"},
                      SetGetCase{"BoolTrue", "bool", "true", "1"}, SetGetCase{"BoolZero", "bool", "0", "0"},
                      SetGetCase{"Double", "double", "1234.5", "1234.5"},
                      SetGetCase{"DoubleExponent", "double", "1e20", "1E+20"},
                      SetGetCase{"DoubleRounded", "double", "0.30000000000000004", "0.3"}),
    [](const auto& param) { return std::string(param.param.name); });

// Covers both ways a key can be absent: first with no store file at all, then with a store that
// holds only another key. Both must give the same answer, so a script needs just one check.
TEST_F(PrefsToolTest, GetOfAnAbsentKeyExitsOneAndPrintsNothing) {
    ToolRun get = Run({"get", "Item_Gold"});
    EXPECT_EQ(get.exitCode, 1);
    EXPECT_EQ(get.out, "");
    EXPECT_FALSE(fs::exists(File())) << "reading must not create the store";
    // Creates the store, so the second get has to search a real file.
    ASSERT_EQ(Run({"set", "other", "int", "1"}).exitCode, 0);
    get = Run({"get", "Item_Gold"});
    EXPECT_EQ(get.exitCode, 1);
    EXPECT_EQ(get.out, "");
}

// Sets b before a, so the expected order can only come from sorting by key. The newline and tab
// inside the value must come out as \n and \t escapes, or one key would spread over two lines and
// the tab-separated columns would shift.
TEST_F(PrefsToolTest, ListShowsOneLinePerKeyInOrder) {
    ASSERT_EQ(Run({"set", "b", "string", "line\none\ttab"}).exitCode, 0);
    ASSERT_EQ(Run({"set", "a", "int", "3"}).exitCode, 0);
    const ToolRun list = Run({"list"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "a\tint\t3\nb\tstring\tline\\none\\ttab\n");
}

// Checks both directions: the tool writes and the game's code reads, then the game's code writes
// and the tool reads. A change of encoding on one side alone fails here.
TEST_F(PrefsToolTest, SharesTheStoreAndTheEncodingsWithTheGame) {
    ASSERT_EQ(Run({"set", "Item_Gold", "double", "0.1"}).exitCode, 0);
    ASSERT_EQ(Run({"set", "SoundKey", "bool", "false"}).exitCode, 0);
    ASSERT_TRUE(Prefs::Open(folder.Path()));
    // The defaults here and on the next check differ from the stored values (5.0 against 0.1, true
    // against false), so a key that was not found cannot pass as a correct read.
    EXPECT_EQ(PlayerPrefsTools::GetData("Item_Gold", 5.0), 0.1);
    EXPECT_FALSE(PlayerPrefsTools::GetData("SoundKey", true));
    PlayerPrefsTools::SetData("Item_Diamond", 1e-7);
    PlayerPrefsTools::SetData("Actor_Lock_12", true);
    // The store is closed before the tool reads it, so the two never hold it open together and the
    // values must be in the file by now.
    Prefs::Close();
    EXPECT_EQ(Run({"get", "Item_Diamond"}).out, "1E-07\n");
    EXPECT_EQ(Run({"get", "Actor_Lock_12"}).out, "1\n");
}

struct BadUsageCase {
    const char* name;
    std::vector<std::string> args;
    bool withDataDir;
    const char* said; // what the message must name
};

class PrefsToolBadUsage : public PrefsToolTest, public ::testing::WithParamInterface<BadUsageCase> {};

// A bad request must leave standard output empty, since scripts read values from there, and must
// be refused before the store file is created.
TEST_P(PrefsToolBadUsage, ExitsTwoWithAMessageAndWritesNothing) {
    const ToolRun run = Run(GetParam().args, GetParam().withDataDir);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(File()));
}

// The numeric cases sit just past the limits: 2147483648 is one more than the largest 32-bit int,
// and 1e39 exceeds the largest float, about 3.4e38. In NoDataDir the verb stands where an option
// is expected and is therefore reported as an unknown option.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsToolBadUsage,
    ::testing::Values(
        BadUsageCase{"NoArguments", {}, false, "usage:"},
        BadUsageCase{"NoDataDir", {"list"}, false, "unknown option 'list'"},
        BadUsageCase{"DataDirWithoutFolder", {"--data-dir"}, false, "--data-dir needs a folder"},
        BadUsageCase{"NoVerb", {}, true, "no verb"},
        BadUsageCase{"UnknownVerb", {"dump"}, true, "unknown verb 'dump'"},
        BadUsageCase{"GetWithoutKey", {"get"}, true, "get takes KEY"},
        BadUsageCase{"SetMissingValue", {"set", "k", "int"}, true, "set takes KEY KIND VALUE, not 'k int'"},
        BadUsageCase{"UnknownKind", {"set", "k", "long", "1"}, true, "unknown kind 'long'"},
        BadUsageCase{"IntNotANumber", {"set", "k", "int", "abc"}, true, "\"abc\""},
        BadUsageCase{"IntOutOfRange", {"set", "k", "int", "2147483648"}, true, "\"2147483648\""},
        BadUsageCase{"FloatOutOfRange", {"set", "k", "float", "1e39"}, true, "\"1e39\""},
        BadUsageCase{"BoolWord", {"set", "k", "bool", "maybe"}, true, "\"maybe\""},
        BadUsageCase{"DoubleWithComma", {"set", "k", "double", "1,5"}, true, "\"1,5\""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrefsToolTest, HelpPrintsTheUsageToStandardOutput) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--data-dir", "d", "--help"}}) {
        const ToolRun help = Run(args, false);
        EXPECT_EQ(help.exitCode, 0) << args[0];
        // rfind with position 0 can match only at the start, so this asks that the output begins
        // with the usage line.
        EXPECT_EQ(help.out.rfind("usage: umbra-prefs", 0), 0u) << help.out;
        EXPECT_EQ(help.err, "");
    }
}

TEST_F(PrefsToolTest, ADataDirThatIsNoFolderIsNamedInTheError) {
    const fs::path notAFolder = folder / "notes.txt";
    std::ofstream(notAFolder) << "x";
    // Only a path: the folder is never created, and the last check of this test makes sure the
    // tool did not create it either.
    const fs::path missing = folder / "missing";
    for (const std::vector<std::string>& verb :
         std::vector<std::vector<std::string>>{{"list"}, {"get", "a"}, {"set", "a", "int", "1"}, {"check"}}) {
        std::vector<std::string> args = {"--data-dir", notAFolder.string()};
        args.insert(args.end(), verb.begin(), verb.end());
        const ToolRun run = Run(args, false);
        EXPECT_EQ(run.exitCode, 2) << verb[0];
        EXPECT_NE(run.err.find(notAFolder.string() + " is not a folder"), std::string::npos) << run.err;
    }
    for (const char* verb : {"list", "check"}) {
        const ToolRun run = Run({"--data-dir", missing.string(), verb}, false);
        EXPECT_EQ(run.exitCode, 2) << verb;
        EXPECT_NE(run.err.find(missing.string() + ": no such folder"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(PrefsToolTest, CheckPassesASoundStore) {
    ASSERT_EQ(Run({"set", "a", "int", "3"}).exitCode, 0);
    const ToolRun check = Run({"check"});
    EXPECT_EQ(check.exitCode, 0) << check.err;
}

TEST_F(PrefsToolTest, CheckFailsAMissingStore) {
    const ToolRun check = Run({"check"});
    EXPECT_NE(check.exitCode, 0);
    EXPECT_FALSE(check.err.empty());
    EXPECT_FALSE(fs::exists(File()));
}

// make writes the damaged file at the path it is given; problem is the text that the error of
// check and of every other verb must contain.
struct DamagedFileCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* problem;
};

class PrefsToolDamagedFile : public PrefsToolTest, public ::testing::WithParamInterface<DamagedFileCase> {};

// Here check exits 1, as the damage is its finding, while list, get and set exit 2 because they
// could not do their work.
TEST_P(PrefsToolDamagedFile, EveryVerbReportsItAndLeavesItAsItIs) {
    GetParam().make(File());
    // Taken after make and before the first run, so the comparison at the end covers all four
    // verbs, set included.
    const std::string damaged = ReadFileBytes(File());
    const ToolRun check = Run({"check"});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.err.find(GetParam().problem), std::string::npos) << check.err;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"list"}, {"get", "a"}, {"set", "CurrLevel", "int", "3"}}) {
        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_NE(run.err.find(GetParam().problem), std::string::npos) << args[0] << ": " << run.err;
    }
    EXPECT_EQ(ReadFileBytes(File()), damaged);
    // Equal bytes would not reveal a copy set aside under another name, so the folder is searched
    // for one as well.
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsToolDamagedFile,
    ::testing::Values(
        DamagedFileCase{
            "NotADatabase",
            [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(3000, '\x7f'); },
            "not a database"},
        // A quick check passes such a file; a write into it would be acknowledged and then lost.
        DamagedFileCase{"RowsOutOfKeyOrder",
                        [](const fs::path& f) { umbra::test::WriteStoreWithRowsOutOfKeyOrder(f); },
                        "PRIMARY KEY order"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
