// Every label of every view, list entry and popup box fits its rectangle in English and in Chinese, as
// the engine lays the text out: each wrapped line within the width, all lines within the height.
#include "engine/core/Resources.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/GameToolLanguage.h"
#include "game/player/LanguageManager.h"
#include "game/player/LanguageText.h"
#include "game/screens/GameResultUI.h"
#include "game/screens/MainUI.h"
#include "game/screens/OffLineUI.h"
#include "game/screens/SkinUI.h"
#include "game/screens/TaskItem.h"
#include "game/screens/TaskUI.h"
#include "game/tables/TaskDataModule.h"
#include "game/ui/popup/PopupBoxManager.h"
#include "game/ui/popup/RewardBox.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <codecvt>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace umbra::test {
namespace {

// Beyond the shipped mission table's ids.
constexpr int32_t LastMissionId = 500;
// Glyph edges are rounded to whole pixels at the screen's scale.
constexpr float Slack = 1.0f;

std::string PathOf(const GameObject* object) {
    std::string path = object->Name();
    for (Transform* up = object->GetTransform()->Parent(); up; up = up->Parent())
        path = up->GetGameObject()->Name() + "/" + path;
    return path;
}

// How far a label's text reaches past its rectangle, as "needs W x H in w x h"; empty when it fits.
std::string Overflow(Text& label) {
    if (label.text.empty()) return "";
    const Rect box = label.GetRectTransform()->GetRect();
    const std::string whole = label.text;
    const bool wrap = label.wrap;
    float widest = 0;
    const std::vector<std::string> lines = label.Lines();
    label.wrap = false;
    for (const std::string& line : lines) {
        label.text = line;
        widest = std::max(widest, label.PreferredWidth());
    }
    label.text = whole;
    label.wrap = wrap;
    const float height = label.PreferredHeight();
    if (widest <= box.width + Slack && height <= box.height + Slack) return "";
    return "'" + whole + "' needs " + std::to_string(widest) + " x " + std::to_string(height) + " in " +
           std::to_string(box.width) + " x " + std::to_string(box.height);
}

// The first character of the label's text that its font has no glyph for, as "U+XXXX"; empty when the
// font draws them all (a missing one would show as a box).
std::string MissingGlyph(const Text& label) {
    TTF_Font* font = FontCache::Current().Load(label.font, label.fontSize);
    if (!font) return "no font '" + label.font + "'";
    const std::u32string characters =
        std::wstring_convert<std::codecvt_utf8<char32_t>, char32_t>().from_bytes(label.text);
    for (char32_t c : characters)
        if (c >= 0x20 && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            return code;
        }
    return "";
}

// The real game in its lobby, each language chosen the way the settings group chooses it.
class TextFitTest : public ScreensFixture {
protected:
    /// Every shown label below the object that does not fit, by its path.
    static std::vector<std::string> Overflows(const GameObject& root) {
        std::vector<std::string> found;
        for (Text* label : root.GetComponentsInChildren<Text>()) {
            const std::string overflow = Overflow(*label);
            if (!overflow.empty()) found.push_back(PathOf(label->GetGameObject()) + ": " + overflow);
            const std::string missing = MissingGlyph(*label);
            if (!missing.empty())
                found.push_back(PathOf(label->GetGameObject()) + ": no glyph for " + missing);
        }
        return found;
    }
    void ExpectFits(const GameObject* root, const std::string& what) {
        ASSERT_NE(root, nullptr) << what;
        Frames(1); // lays the canvases out
        for (const std::string& overflow : Overflows(*root))
            ADD_FAILURE() << what << ": " << overflow;
    }
    /// A label the language table does not fill keeps its authored text in Chinese too; only the game's
    /// name and the captions the screens overwrite in code may be English.
    static void ExpectNoEnglishWords(const GameObject& root) {
        static const std::regex englishWord("[A-Za-z]{2,}");
        const std::set<std::string> allowed = {"UMBRA", "Level X", "Level 1"};
        for (Text* label : root.GetComponentsInChildren<Text>())
            EXPECT_TRUE(allowed.contains(label->text) || !std::regex_search(label->text, englishWord))
                << PathOf(label->GetGameObject()) << " shows '" << label->text << "' in Chinese";
    }
    static void ShowEverything(GameObject& root) {
        root.SetActive(true);
        for (Transform* child : root.GetTransform()->Children())
            ShowEverything(*child->GetGameObject());
    }

    static constexpr LanguageType Languages[] = {LanguageType::English, LanguageType::Chinese};
    static const char* NameOf(LanguageType language) {
        return language == LanguageType::Chinese ? "Chinese" : "English";
    }
};

// Each template cloned with every object shown, so the labels of hidden groups (the tutorial's hints, the
// reward-level prompt, the settings group) are measured with their language texts too.
TEST_F(TextFitTest, EveryLabelOfEveryTemplateFitsInBothLanguages) {
    namespace fs = std::filesystem;
    std::vector<std::string> templates;
    for (const char* folder : {"Prefab/UI/View", "Prefab/UI/Item"})
        for (const auto& file : fs::directory_iterator(fs::path(UMBRA_ASSET_DIR) / folder))
            templates.push_back(std::string(folder) + "/" + file.path().stem().string());
    std::sort(templates.begin(), templates.end());
    ASSERT_GE(templates.size(), 13u);
    GameObject* canvas = Views().GetView<MainUI>()->GetGameObject();
    for (LanguageType language : Languages) {
        SCOPED_TRACE(NameOf(language));
        LanguageManager::ChooseLanguage(language);
        for (const std::string& path : templates) {
            SCOPED_TRACE(path);
            GameObject* clone = engine->Instantiate(Resources::LoadTemplate(path), canvas->GetTransform());
            ASSERT_NE(clone, nullptr);
            ShowEverything(*clone);
            for (LanguageText* bound : clone->GetComponentsInChildren<LanguageText>())
                EXPECT_TRUE(bound->languageId <= 0 ||
                            bound->LblText()->text == GameTool::ToLangeuage(bound->languageId))
                    << PathOf(bound->GetGameObject());
            if (language == LanguageType::Chinese) ExpectNoEnglishWords(*clone);
            ExpectFits(clone, path);
            engine->Destroy(clone);
        }
    }
}

// The texts the screens fill in code, with the shipped tables' longest values: the level caption, the
// gold and prices, the missions' lines, the attribute bonuses, the offline amount and the reward boxes.
TEST_F(TextFitTest, TextsFilledByTheScreensFitInBothLanguages) {
    for (LanguageType language : Languages) {
        SCOPED_TRACE(NameOf(language));
        LanguageManager::ChooseLanguage(language);
        MainUI* lobby = Views().GetView<MainUI>();
        lobby->SettingActive(true);
        ExpectFits(lobby->GetGameObject(), "lobby");

        SkinUI* skins = Views().Open<SkinUI>();
        ExpectFits(skins ? skins->GetGameObject() : nullptr, "skins");
        Views().Close<SkinUI>();

        TaskUI* missions = Views().Open<TaskUI>();
        ASSERT_NE(missions, nullptr);
        ASSERT_FALSE(missions->listTaskItem.empty());
        TaskItem* entry = missions->listTaskItem.front().Get();
        int measured = 0;
        for (int32_t id = 1; id <= LastMissionId; ++id) {
            const auto mission = PlayerInfo::TaskDataModule()->GetData(id);
            if (!mission) continue;
            ++measured;
            entry->RefreshItem(mission);
            ExpectFits(missions->GetGameObject(), "mission " + std::to_string(id));
        }
        EXPECT_GT(measured, 20) << "every mission of the shipped table";
        Views().Close<TaskUI>();

        GameResultUI* result = Views().Open<GameResultUI>();
        ASSERT_NE(result, nullptr);
        result->Show(Level());
        ExpectFits(result->GetGameObject(), "result");
        Views().Close<GameResultUI>();

        OffLineUI* offline = Views().Open<OffLineUI>();
        ASSERT_NE(offline, nullptr);
        offline->Refresh(8 * 3600.0);
        ExpectFits(offline->GetGameObject(), "offline");
        Views().Close<OffLineUI>();

        PopupBoxManager& boxes = PopupBoxManager::getInstance();
        for (const auto& [kind, value] : {std::pair{ItemType::Gold, 123456789.0}, {ItemType::Skin, 2.0}}) {
            RewardBox::Show(kind, value);
            ExpectFits(boxes.PopupBoxRoot()->GetGameObject(), "reward box");
            PopupBoxManager::Close(PopupBoxType::Yes);
        }
        for (int32_t tip : {1024, 1025}) {
            PopupBoxManager::ShowTip(GameTool::ToLangeuage(tip));
            ExpectFits(boxes.PopupBoxRoot()->GetGameObject(), "tip " + std::to_string(tip));
        }
    }
}

} // namespace
} // namespace umbra::test
