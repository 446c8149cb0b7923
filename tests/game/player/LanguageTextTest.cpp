// Labels filled from the language table when they are enabled.
#include "game/player/LanguageText.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/ChangeFont.h"
#include "game/player/LanguageManager.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/LanguageDataModule.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/game/tables/TableFixture.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using umbra::GameObject;
using umbra::Text;

// Follows a label's text from prefab to screen: SetUp puts the table files, builds
// LanguageDataModule on them, resets the language and writes an inactive prefab. Label clones that
// prefab and sets the id while the clone is still off, so SetActive(true) is the moment
// LanguageText looks its text up and writes it into the Text beside it. The tests differ in how
// the language then moves. NowLanguage changes only what later enablings read, while
// ChooseLanguage also redraws the labels that are enabled at that moment.
class LanguageTextTest : public umbra::test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        tables.Put("Language_Config", umbra::test::LanguageConfig());
        tables.Put("Language_Item", umbra::test::TextTable({{1038, "Reward", "奖励"}}));
        LocalModels::LocalModelManager manager;
        DataModuleManger::getInstance().Register(std::make_shared<LanguageDataModule>(manager));
        LanguageManager::SetNormalLanguage();
        // The template is inactive so that cloning does not enable the label; an active one could
        // be filled for the template's 1038 before Label has set its own id.
        WriteAsset("Prefab/UI/Item/Label.json", R"({
            "name": "lblTitle", "active": false,
            "components": [{"type": "RectTransform"}, {"type": "Text", "text": "authored"},
                           {"type": "LanguageText", "languageId": 1038}, {"type": "ChangeFont"}]
        })");
    }
    GameObject* Label(int32_t id) {
        GameObject* label = engine->Instantiate(umbra::Resources::LoadTemplate("Prefab/UI/Item/Label"));
        label->GetComponent<LanguageText>()->languageId = id;
        return label;
    }

    umbra::test::ScopedTableFiles tables;
};

// Only positive ids are looked up: 0 and -3 leave "authored" in place. A positive id always
// replaces it, with the empty string when the row has no text for the language, and with a visible
// warning text when the row does not exist.
TEST_F(LanguageTextTest, EnablingFillsTheTextInTheCurrentLanguage) {
    struct Case {
        const char* name;
        int32_t id;
        LanguageType language;
        const char* shown;
    } cases[] = {
        {"English", 1038, LanguageType::English, "Reward"},
        {"Chinese", 1038, LanguageType::Chinese, "奖励"},
        {"no column for the language", 1038, LanguageType::Korean, ""},
        {"no such id", 999999, LanguageType::English, "please check the config!!!"},
        {"id 0 keeps the template's text", 0, LanguageType::Chinese, "authored"},
        {"a negative id too", -3, LanguageType::English, "authored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageManager::NowLanguage(c.language);
        GameObject* label = Label(c.id);
        EXPECT_EQ(label->GetComponent<Text>()->text, "authored"); // not before it is enabled
        label->SetActive(true);
        EXPECT_EQ(label->GetComponent<Text>()->text, c.shown);
        EXPECT_EQ(label->GetComponent<LanguageText>()->LblText(), label->GetComponent<Text>());
    }
}

// Switching to Chinese through NowLanguage leaves the enabled label at "Reward". Only the off and
// on again makes it read the table a second time.
TEST_F(LanguageTextTest, ALabelFollowsALanguageChangeFromItsNextEnabling) {
    GameObject* label = Label(1038);
    label->SetActive(true);
    LanguageManager::NowLanguage(LanguageType::Chinese);
    EXPECT_EQ(label->GetComponent<Text>()->text, "Reward");
    label->SetActive(false);
    label->SetActive(true);
    EXPECT_EQ(label->GetComponent<Text>()->text, "奖励");
}

TEST_F(LanguageTextTest, TheChoiceOfALanguageRedrawsEnabledLabelsAtOnceAndHiddenOnesWhenShown) {
    GameObject* shown = Label(1038);
    GameObject* hidden = Label(1038);
    GameObject* authored = Label(0);
    // Of the three labels, one is enabled with an id, one is enabled with id 0 and one is never
    // enabled, so a single choice of language shows which of them are redrawn.
    shown->SetActive(true);
    authored->SetActive(true);
    LanguageManager::ChooseLanguage(LanguageType::Chinese);
    EXPECT_EQ(shown->GetComponent<Text>()->text, "奖励");
    EXPECT_EQ(authored->GetComponent<Text>()->text, "authored");
    EXPECT_EQ(hidden->GetComponent<Text>()->text, "authored");
    hidden->SetActive(true);
    EXPECT_EQ(hidden->GetComponent<Text>()->text, "奖励");
    // A label hidden while the language changes back keeps its old text until it is shown again.
    hidden->SetActive(false);
    LanguageManager::ChooseLanguage(LanguageType::English);
    EXPECT_EQ(shown->GetComponent<Text>()->text, "Reward");
    EXPECT_EQ(hidden->GetComponent<Text>()->text, "奖励");
    engine->Destroy(shown);
    // Runs a frame after Destroy, so that the label is gone before the next choice goes out to the
    // enabled ones.
    Frames(1);
    LanguageManager::ChooseLanguage(LanguageType::Chinese); // a destroyed label is not called
    hidden->SetActive(true);
    EXPECT_EQ(hidden->GetComponent<Text>()->text, "奖励");
}

TEST_F(LanguageTextTest, WithoutATextComponentNothingHappens) {
    GameObject* object = GameObject::Create("picIcon");
    // Switched off before the component is added, so that languageId is already 1038 when the
    // object is enabled and the missing Text is the one thing that stops the fill.
    object->SetActive(false);
    auto* language = object->AddComponent<LanguageText>();
    language->languageId = 1038;
    object->SetActive(true);
    EXPECT_EQ(language->LblText(), nullptr);
    // The template's marker came through loading and cloning.
    EXPECT_NE(Label(1038)->GetComponent<ChangeFont>(), nullptr);
}

} // namespace
