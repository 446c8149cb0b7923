// Texts by id in the current language, over a small language table.
#include "game/player/GameToolLanguage.h"
#include "game/player/LanguageManager.h"

#include "engine/store/Prefs.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/LanguageDataModule.h"
#include "tests/game/tables/TableFixture.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using umbra::Prefs;

std::vector<uint8_t> LanguageTable(const std::string& hello) {
    return umbra::test::TextTable({{1004, hello, "第X关"}});
}

class LanguageTest : public umbra::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        tables.Put("Language_Item", LanguageTable("Level X"));
        Register();
    }
    void Register() {
        LocalModels::LocalModelManager manager;
        DataModuleManger::getInstance().Register(std::make_shared<LanguageDataModule>(manager));
    }

    umbra::test::ScopedTableFiles tables;
};

TEST_F(LanguageTest, StartUpResetsAStoredLanguageToEnglish) {
    EXPECT_EQ(static_cast<int>(LanguageManager::NowLanguage()), -1);
    Prefs::SetInt("NowLanguage", 1);
    EXPECT_EQ(GameTool::ToLangeuage(1004), "第X关");
    LanguageManager::SetNormalLanguage();
    EXPECT_EQ(Prefs::GetInt("NowLanguage"), 0);
    EXPECT_EQ(GameTool::ToLangeuage(1004), "Level X");
}

TEST_F(LanguageTest, LanguagesWithoutAColumnGiveEmptyTexts) {
    LanguageManager::NowLanguage(LanguageType::Japanese);
    EXPECT_EQ(GameTool::ToLangeuage(1004), "");
    LanguageManager::NowLanguage(static_cast<LanguageType>(-1));
    EXPECT_EQ(GameTool::ToLangeuage(1004), "");
}

TEST_F(LanguageTest, MissingIdOrModuleGivesTheFallbackText) {
    LanguageManager::SetNormalLanguage();
    EXPECT_EQ(GameTool::ToLangeuage(999999), "please check the config!!!");
    DataModuleManger::getInstance().ClearAll();
    EXPECT_EQ(GameTool::ToLangeuage(1004), "please check the config!!!");
}

TEST_F(LanguageTest, AModuleRegisteredAnewIsUsed) {
    LanguageManager::SetNormalLanguage();
    EXPECT_EQ(GameTool::ToLangeuage(1004), "Level X");
    tables.Put("Language_Item", LanguageTable("Stage X"));
    Register();
    EXPECT_EQ(GameTool::ToLangeuage(1004), "Stage X");
}

} // namespace
