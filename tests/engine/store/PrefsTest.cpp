/*
 * Checks the process-wide store behind Prefs: which file it opens, what it keeps after closing,
 * and how it switches between a file and memory. The store outlives each test, so TearDown moves
 * it back to memory before the folder is destroyed.
 */
#include "engine/store/Prefs.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    void TearDown() override { Prefs::OpenInMemory(); }
    test::TempFolder folder;
};

TEST_F(PrefsTest, OpensThePrefsFileInTheDataFolderAndKeepsValuesAcrossRuns) {
    const auto dataDir = folder / "nested" / "data";
    // Neither nested nor data exists yet, so Open has to create both.
    ASSERT_TRUE(Prefs::Open(dataDir));
    EXPECT_EQ(Prefs::Store().File(), dataDir / "prefs.db");
    ASSERT_TRUE(Prefs::SetInt("CurrLevel", 4));
    ASSERT_TRUE(Prefs::SetString("CurrTaskIDArray", "3,0;7,2;"));
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("CurrLevel"));

    ASSERT_TRUE(Prefs::Open(dataDir));
    EXPECT_EQ(Prefs::GetInt("CurrLevel"), 4);
    EXPECT_EQ(Prefs::GetString("CurrTaskIDArray"), "3,0;7,2;");
}

TEST_F(PrefsTest, OpenInMemoryGivesACleanStoreThatTouchesNoFile) {
    ASSERT_TRUE(Prefs::Open(folder.Path()));
    ASSERT_TRUE(Prefs::SetFloat("volume", 0.5f));
    Prefs::OpenInMemory();
    EXPECT_FALSE(Prefs::HasKey("volume"));
    // Must stay in memory: the file still holds 0.5 when it is opened again below.
    ASSERT_TRUE(Prefs::SetFloat("volume", 0.25f));
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);

    ASSERT_TRUE(Prefs::Open(folder.Path()));
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
}

} // namespace
} // namespace umbra
