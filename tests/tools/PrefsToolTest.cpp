// Runs the built umbra-prefs against real store files, the way people and scripts use it.
#include "engine/store/Prefs.h"
#include "game/frame/PlayerPrefsTools.h"

#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using umbra::Prefs;

using umbra::test::ReadFileBytes;
using umbra::test::ToolRun;

class PrefsToolTest : public ::testing::Test {
protected:
    void TearDown() override { Prefs::OpenInMemory(); }

    ToolRun Run(std::vector<std::string> args, bool withDataDir = true) {
        if (withDataDir) args.insert(args.begin(), {"--data-dir", folder.Path().string()});
        return umbra::test::RunTool("umbra-prefs", args);
    }

    fs::path File() const { return folder / "prefs.db"; }

    umbra::test::TempFolder folder;
};

struct SetGetCase {
    const char* name;
    const char* kind;
    const char* value;
    const char* printed;
};

class PrefsToolSetGet : public PrefsToolTest, public ::testing::WithParamInterface<SetGetCase> {};

TEST_P(PrefsToolSetGet, PrintsTheStoredValueAlone) {
    ASSERT_EQ(Run({"set", "key", GetParam().kind, GetParam().value}).exitCode, 0);
    const ToolRun get = Run({"get", "key"});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, std::string(GetParam().printed) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsToolSetGet,
                         ::testing::Values(SetGetCase{"Int", "int", "-42", "-42"},
                                           SetGetCase{"Float", "float", "0.1", "0.1"},
                                           SetGetCase{"String", "string", "two words", "two words"},
                                           SetGetCase{"BoolTrue", "bool", "true", "1"},
                                           SetGetCase{"BoolZero", "bool", "0", "0"},
                                           SetGetCase{"Double", "double", "1234.5", "1234.5"},
                                           SetGetCase{"DoubleExponent", "double", "1e20", "1E+20"},
                                           SetGetCase{"DoubleRounded", "double", "0.30000000000000004", "0.3"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrefsToolTest, GetOfAnAbsentKeyExitsOneAndPrintsNothing) {
    ToolRun get = Run({"get", "Item_Gold"});
    EXPECT_EQ(get.exitCode, 1);
    EXPECT_EQ(get.out, "");
    EXPECT_FALSE(fs::exists(File())) << "reading must not create the store";
    ASSERT_EQ(Run({"set", "other", "int", "1"}).exitCode, 0);
    get = Run({"get", "Item_Gold"});
    EXPECT_EQ(get.exitCode, 1);
    EXPECT_EQ(get.out, "");
}

TEST_F(PrefsToolTest, ListShowsOneLinePerKeyInOrder) {
    ASSERT_EQ(Run({"set", "b", "string", "line\none\ttab"}).exitCode, 0);
    ASSERT_EQ(Run({"set", "a", "int", "3"}).exitCode, 0);
    const ToolRun list = Run({"list"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "a\tint\t3\nb\tstring\tline\\none\\ttab\n");
}

TEST_F(PrefsToolTest, SharesTheStoreAndTheEncodingsWithTheGame) {
    ASSERT_EQ(Run({"set", "Item_Gold", "double", "0.1"}).exitCode, 0);
    ASSERT_EQ(Run({"set", "SoundKey", "bool", "false"}).exitCode, 0);
    ASSERT_TRUE(Prefs::Open(folder.Path()));
    EXPECT_EQ(PlayerPrefsTools::GetData("Item_Gold", 5.0), 0.1);
    EXPECT_FALSE(PlayerPrefsTools::GetData("SoundKey", true));
    PlayerPrefsTools::SetData("Item_Diamond", 1e-7);
    PlayerPrefsTools::SetData("Actor_Lock_12", true);
    Prefs::Close();
    EXPECT_EQ(Run({"get", "Item_Diamond"}).out, "1E-07\n");
    EXPECT_EQ(Run({"get", "Actor_Lock_12"}).out, "1\n");
}

struct BadUsageCase {
    const char* name;
    std::vector<std::string> args;
    bool withDataDir;
};

class PrefsToolBadUsage : public PrefsToolTest, public ::testing::WithParamInterface<BadUsageCase> {};

TEST_P(PrefsToolBadUsage, ExitsTwoWithAMessageAndWritesNothing) {
    const ToolRun run = Run(GetParam().args, GetParam().withDataDir);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(run.err.empty());
    EXPECT_FALSE(fs::exists(File()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsToolBadUsage,
    ::testing::Values(BadUsageCase{"NoArguments", {}, false}, BadUsageCase{"NoDataDir", {"list"}, false},
                      BadUsageCase{"NoVerb", {}, true}, BadUsageCase{"UnknownVerb", {"dump"}, true},
                      BadUsageCase{"GetWithoutKey", {"get"}, true},
                      BadUsageCase{"SetMissingValue", {"set", "k", "int"}, true},
                      BadUsageCase{"UnknownKind", {"set", "k", "long", "1"}, true},
                      BadUsageCase{"IntNotANumber", {"set", "k", "int", "abc"}, true},
                      BadUsageCase{"IntOutOfRange", {"set", "k", "int", "2147483648"}, true},
                      BadUsageCase{"FloatOutOfRange", {"set", "k", "float", "1e39"}, true},
                      BadUsageCase{"BoolWord", {"set", "k", "bool", "maybe"}, true},
                      BadUsageCase{"DoubleWithComma", {"set", "k", "double", "1,5"}, true}),
    [](const auto& param) { return std::string(param.param.name); });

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

TEST_F(PrefsToolTest, EveryVerbLeavesADamagedFileAsItIs) {
    const std::string garbage(3000, '\x7f');
    std::ofstream(File(), std::ios::binary) << garbage;
    const ToolRun check = Run({"check"});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.err.find("not a database"), std::string::npos) << check.err;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"list"}, {"get", "a"}, {"set", "a", "int", "1"}}) {
        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_NE(run.err.find("not a database"), std::string::npos) << args[0] << ": " << run.err;
    }
    EXPECT_EQ(ReadFileBytes(File()), garbage);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

} // namespace
