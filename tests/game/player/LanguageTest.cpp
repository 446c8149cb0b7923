// Texts by id in the current language, over a small language table.
#include "game/player/GameToolLanguage.h"
#include "game/player/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/store/Prefs.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/LanguageDataModule.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/game/tables/TableFixture.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using umbra::Prefs;

// One row with an English and a Chinese text. The English one varies so that a test can tell a
// newly registered table from the old one.
std::vector<uint8_t> LanguageTable(const std::string& hello) {
    return umbra::test::TextTable({{1004, hello, "第X关"}});
}

class LanguageTest : public umbra::test::GameFixture {
protected:
    // The table files have to be in place before Register makes the module that serves them.
    void SetUp() override {
        GameFixture::SetUp();
        tables.Put("Language_Config", umbra::test::LanguageConfig());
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
    // With nothing stored yet the language is -1, which is no language at all.
    EXPECT_EQ(static_cast<int>(LanguageManager::NowLanguage()), -1);
    // The stored number is the current language itself: writing 1 changes the texts at once,
    // without a call to the manager.
    Prefs::SetInt("NowLanguage", 1);
    EXPECT_EQ(GameTool::ToLangeuage(1004), "第X关");
    LanguageManager::SetNormalLanguage();
    EXPECT_EQ(Prefs::GetInt("NowLanguage"), 0);
    EXPECT_EQ(GameTool::ToLangeuage(1004), "Level X");
}

// A valid setting wins over the player's choice, and a choice wins over English. A bad setting
// gives English even when the player chose Chinese, and a choice that cannot be used also ends in
// English, each with one logged error.
TEST_F(LanguageTest, StartLanguageIsTheSettingElseThePlayersChoiceElseEnglish) {
    struct Case {
        const char* name;
        const char* setting; // nullptr: no setting
        int chosen;          // -1: the player never chose
        const char* shown;
        const char* error; // nullptr: none logged
    } cases[] = {
        {"nothing set", nullptr, -1, "Level X", nullptr},
        {"the player chose Chinese", nullptr, 1, "第X关", nullptr},
        {"the player chose English", nullptr, 0, "Level X", nullptr},
        {"the setting", "zh", -1, "第X关", nullptr},
        {"the setting above the choice", "en", 1, "Level X", nullptr},
        {"a bad setting", "fr", 1, "Level X", "Setting 'language' is 'fr', not en or zh"},
        {"a choice without texts", nullptr, 12, "Level X", "stored language choice 12"},
        {"a choice no language has", nullptr, 99, "Level X", "stored language choice 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting and choice outlive a case, so both are cleared before the case sets its own.
        umbra::Settings::Clear();
        if (c.setting) umbra::Settings::Set(LanguageManager::LanguageSetting, c.setting);
        Prefs::DeleteKey("ChosenLanguage");
        if (c.chosen >= 0) Prefs::SetInt("ChosenLanguage", c.chosen);
        // A choice of 1 stores 0 here and everything else stores 1. With no setting and no choice,
        // for example, Chinese is stored and English must still come out.
        Prefs::SetInt("NowLanguage", 1 - (c.chosen == 1)); // what the last run ended in must not matter
        // Filled just for the cases that name an error, so the others expect none. It must exist
        // before SetStartLanguage runs, since the error is logged there.
        std::optional<umbra::test::ExpectLoggedError> refused;
        if (c.error) refused.emplace(c.error);
        umbra::log::Capture log;
        LanguageManager::SetStartLanguage();
        EXPECT_EQ(GameTool::ToLangeuage(1004), c.shown);
        // Both error messages contain the word "language", so this count finds either one, and
        // also an unexpected one in the cases that should log nothing.
        EXPECT_EQ(log.Count("language"), c.error ? 1 : 0);
        EXPECT_TRUE(!c.error || log.Contains(c.error));
    }
}

TEST_F(LanguageTest, ThePlayersChoiceChangesTheTextsTellsTheScreensAndOutlivesTheRun) {
    int told = 0;
    EventManager::Add(EventNames::OnLanguageChange, {this, 1, [&told](const EventData&) { ++told; }});
    LanguageManager::SetStartLanguage();
    LanguageManager::ChooseLanguage(LanguageType::Chinese);
    EXPECT_EQ(GameTool::ToLangeuage(1004), "第X关");
    EXPECT_EQ(told, 1);
    LanguageManager::SetStartLanguage(); // the next start
    EXPECT_EQ(GameTool::ToLangeuage(1004), "第X关");

    // A refused choice must change nothing: the texts stay Chinese, the stored choice stays 1 and
    // the listener is not told a second time.
    umbra::test::ExpectLoggedError refused("The language 12 has no texts");
    LanguageManager::ChooseLanguage(LanguageType::Japanese);
    EXPECT_EQ(GameTool::ToLangeuage(1004), "第X关");
    EXPECT_EQ(Prefs::GetInt("ChosenLanguage"), 1);
    EXPECT_EQ(told, 1);
}

// Setting NowLanguage directly does not refuse a language without texts as ChooseLanguage does, so
// the lookup has to cope with it. It gives an empty text, not the fallback for a missing id.
TEST_F(LanguageTest, LanguagesWithoutAColumnGiveEmptyTexts) {
    LanguageManager::NowLanguage(LanguageType::Japanese);
    EXPECT_EQ(GameTool::ToLangeuage(1004), "");
    LanguageManager::NowLanguage(static_cast<LanguageType>(-1));
    EXPECT_EQ(GameTool::ToLangeuage(1004), "");
}

// Two separate misses end in the same text: an id that the table lacks, and no language module
// registered at all.
TEST_F(LanguageTest, MissingIdOrModuleGivesTheFallbackText) {
    LanguageManager::SetNormalLanguage();
    EXPECT_EQ(GameTool::ToLangeuage(999999), "please check the config!!!");
    DataModuleManger::getInstance().ClearAll();
    EXPECT_EQ(GameTool::ToLangeuage(1004), "please check the config!!!");
}

// The first lookup matters: it would fill anything the lookup keeps between calls. The same id
// must then give the new text, so neither the old module nor its text may be held on to after
// Register.
TEST_F(LanguageTest, AModuleRegisteredAnewIsUsed) {
    LanguageManager::SetNormalLanguage();
    EXPECT_EQ(GameTool::ToLangeuage(1004), "Level X");
    tables.Put("Language_Item", LanguageTable("Stage X"));
    Register();
    EXPECT_EQ(GameTool::ToLangeuage(1004), "Stage X");
}

} // namespace
