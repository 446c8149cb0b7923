// The packaged tables the build compiled from data/tables: they load cleanly and hold what the game
// relies on (the starting character, the skin price steps, the level curve, missions of every kind,
// every text the code asks for).
#include "game/tables/ActorDataModule.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/EnemyDataModule.h"
#include "game/tables/LanguageDataModule.h"
#include "game/tables/LevelDataModule.h"
#include "game/tables/TaskDataModule.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ShippedTablesTest : public umbra::test::GameFixture {
protected:
    // The order matters: the modules read their tables while being registered, so the resource
    // root must point at the packaged assets by then, and the base set-up comes before both.
    void SetUp() override {
        GameFixture::SetUp();
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        DataModuleManger::getInstance().RegisterDataModule();
    }
    // Registration sets this pointer, so the helper can be used only after SetUp has run.
    LocalModels::LocalModelManager& Tables() { return *DataModuleManger::localModelManager; }
};

TEST_F(ShippedTablesTest, AllSixLoadWithoutALogLine) {
    umbra::log::Capture log;
    // SetUp has already loaded the tables through the shared manager, before any capture existed.
    // A manager of its own reads them again, so the capture sees whatever loading logs.
    LocalModels::LocalModelManager tables;
    EXPECT_EQ(tables.GetActor_ItemModelInstance().GetAllElements().size(), 6u);
    EXPECT_EQ(tables.GetEnemy_ItemModelInstance().GetAllElements().size(), 3u);
    EXPECT_EQ(tables.GetLevel_ItemModelInstance().GetAllElements().size(), 40u);
    // Missions have a lower bound only, so more can be added to the table without changing this
    // test.
    EXPECT_GE(tables.GetTask_ItemModelInstance().GetAllElements().size(), 24u);
    EXPECT_FALSE(tables.GetLanguage_ItemModelInstance().GetAllElements().empty());
    EXPECT_EQ(tables.GetLanguage_ConfigModelInstance().GetAllElements().size(), 2u);
    // The message is built only when the check fails, so the first line is not read from an empty
    // list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
}

TEST_F(ShippedTablesTest, CharactersStartWithOneAndCoverEveryPriceStep) {
    const auto actors = DataModuleManger::GetDataModule<ActorDataModule>();
    EXPECT_EQ(actors->CurrActor()->DataTemp().ID, 1);
    // The starting character has no bonuses, while the locked ones below must each have at least
    // one.
    EXPECT_TRUE(actors->CurrActor()->DicAttributeAddition().empty());
    // Five locked characters make every price of the random unlock (5 locked down to 1) reachable.
    EXPECT_EQ(actors->GetNoLockDataArray().size(), 5u);
    for (const auto& item : actors->GetNoLockDataArray()) {
        // The loop covers each character still to be won, since the array lists the locked ones.
        EXPECT_GT(item->DataTemp().Weight, 0) << item->DataTemp().ID;
        EXPECT_FALSE(item->DicAttributeAddition().empty()) << item->DataTemp().ID;
    }
}

TEST_F(ShippedTablesTest, GuardTypesAreComplete) {
    const auto enemies = DataModuleManger::GetDataModule<EnemyDataModule>();
    for (EnemyType type : {EnemyType::Normal, EnemyType::Shield, EnemyType::Gold}) {
        // A missing type has to end the test here, because the next line uses the pointer.
        ASSERT_NE(enemies->GetData(type), nullptr);
        EXPECT_GT(enemies->GetData(type)->RewardGold(), 0);
    }
    EXPECT_NE(enemies->GetData(1), nullptr); // prices the tutorial guards
}

TEST_F(ShippedTablesTest, LevelsGrowAndEveryFifthIsARewardLevel) {
    const auto levels = DataModuleManger::GetDataModule<LevelDataModule>();
    // Holds the guard count of the last ordinary level. Reward levels leave it alone, so level 6
    // is compared with level 4 and not with level 5.
    int previousGuards = 0;
    for (int id = 1; id <= 40; ++id) {
        SCOPED_TRACE(id);
        const auto level = levels->GetData(id);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->DataTemp().Prefab, "Level" + std::to_string(id));
        int guards = 0;
        for (const auto& [type, count] : level->DicEnemy()) {
            EXPECT_TRUE(type >= 1 && type <= 3);
            guards += count;
        }
        // Levels 5, 10 and so on up to 40. Guard type 3 must appear in exactly these, so both a
        // missing and a misplaced one fail.
        const bool reward = id % 5 == 0;
        EXPECT_EQ(level->DataTemp().IsRewardLevel, reward ? 1 : 0);
        EXPECT_EQ(level->DicEnemy().Contains(3), reward);
        if (reward) {
            // The level before a reward level is an ordinary one. The first comparison is level 5
            // with level 4, so id - 1 always names an existing row.
            EXPECT_GT(level->DataTemp().RewardMultiple, levels->GetData(id - 1)->DataTemp().RewardMultiple);
        } else {
            // Equal counts are allowed, so the curve may stay flat but must not fall.
            EXPECT_GE(guards, previousGuards);
            previousGuards = guards;
        }
    }
}

TEST_F(ShippedTablesTest, MissionsCoverEveryKindAndHaveTheirTexts) {
    const auto tasks = DataModuleManger::GetDataModule<TaskDataModule>();
    const auto texts = DataModuleManger::GetDataModule<LanguageDataModule>();
    std::set<TaskType> kinds;
    // With no limit and nothing held this lists all open missions, which on a fresh store is the
    // whole table.
    for (const auto& item : tasks->GetDataArry(0, {})) {
        kinds.insert(item->Type());
        EXPECT_GT(item->DataTemp().Total, 0);
        EXPECT_GT(item->RewardValue(), 0);
        // The Des column holds the text id as a string. std::stoi throws if it does not start with
        // a number, which fails the test too.
        EXPECT_NE(texts->GetItemDataById(std::stoi(item->DataTemp().Des)), nullptr) << item->DataTemp().ID;
    }
    // The set drops repeats, so its size is the number of different types seen.
    EXPECT_EQ(kinds.size(), 5u);
}

TEST_F(ShippedTablesTest, EveryTextTheCodeAsksForExistsInBothLanguages) {
    const auto texts = DataModuleManger::GetDataModule<LanguageDataModule>();
    for (int id : {1004, 1031, 1032, 1033, 1034, 1035, 1037, 1038, 1040, 1041, 1042, 1070, 1071}) {
        const auto item = texts->GetItemDataById(id);
        // The id is printed on failure because the loop gives no other hint which text is missing.
        ASSERT_NE(item, nullptr) << id;
        EXPECT_FALSE(item->DataTemp().english.empty()) << id;
        EXPECT_FALSE(item->DataTemp().chinese.empty()) << id;
    }
    for (const auto& row : Tables().GetLanguage_ItemModelInstance().GetAllElements()) {
        // Comparing the two conditions checks both directions: text 1037 must contain "XXX" in
        // English, and no other row may.
        EXPECT_EQ(row->english.find("XXX") != std::string::npos, row->id == 1037) << row->id;
    }
    for (int placeholderText : {1004, 1070, 1071}) {
        // A single X is enough for these three. The loop above has already ruled out the triple
        // one in their English text.
        EXPECT_NE(texts->GetItemDataById(placeholderText)->DataTemp().english.find('X'), std::string::npos);
        EXPECT_NE(texts->GetItemDataById(placeholderText)->DataTemp().chinese.find('X'), std::string::npos);
    }
    EXPECT_NE(texts->GetItemDataById(1037)->DataTemp().chinese.find("XXX"), std::string::npos);
}

} // namespace
