// The screens open over the lobby redraw the texts they fill in code when the player chooses another
// language, at once and both ways.
#include "game/player/GameToolGold.h"
#include "game/player/GameToolLanguage.h"
#include "game/player/LanguageManager.h"
#include "game/screens/GameResultUI.h"
#include "game/screens/OffLineUI.h"
#include "game/screens/SkinItem.h"
#include "game/screens/SkinUI.h"
#include "game/screens/TaskItem.h"
#include "game/screens/TaskUI.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

class ScreenLanguageTest : public ScreensFixture {
protected:
    /// Every text the open screens filled in code, in a fixed order.
    std::vector<std::string> FilledTexts() const {
        std::vector<std::string> texts{result->lblLevel->text, offline->lblOffLineValue->text,
                                       offline->lblMultiple->text, skins->lblCost->text};
        for (const auto& entry : skins->listSkinItem)
            texts.push_back(entry->lblValue->text);
        for (const auto& entry : missions->listTaskItem)
            texts.push_back(entry->lblDes->text);
        return texts;
    }
    /// What each of those texts says when filled anew in the current language.
    std::vector<std::string> FreshTexts() const {
        std::vector<std::string> texts{
            GameTool::ReplaceAll(GameTool::ToLangeuage(GameResultUI::LevelCaptionText), "X",
                                 std::to_string(PlayedLevel)),
            GameTool::ReplaceAll(GameTool::ToLangeuage(OffLineUI::AmountText), "X",
                                 GameTool::GoldToString(offline->rewardGold)),
            GameTool::ReplaceAll(GameTool::ToLangeuage(OffLineUI::MultipleText), "X", "3"),
            GameTool::GoldToString(Gold()) + "/" + GameTool::ToLangeuage(1050)};
        for (const auto& entry : skins->listSkinItem)
            texts.push_back(SkinItem::BonusText(*entry->ActorDataItem()));
        for (const auto& entry : missions->listTaskItem)
            texts.push_back(GameTool::ToLangeuage(std::atoi(entry->TaskData()->DataTemp().Des.c_str())));
        return texts;
    }

    SkinUI* skins = nullptr;
    TaskUI* missions = nullptr;
    GameResultUI* result = nullptr;
    OffLineUI* offline = nullptr;
};

TEST_F(ScreenLanguageTest, CaptionsFilledInCodeFollowTheChosenLanguageAtOnceBothWays) {
    // Every character owned, so the price line names "all unlocked", a language text.
    for (const auto& actor : PlayerInfo::ActorDataModule()->ListData())
        actor->IsLock(false);
    skins = Views().Open<SkinUI>();
    missions = Views().Open<TaskUI>();
    result = Views().Open<GameResultUI>();
    offline = Views().Open<OffLineUI>();
    ASSERT_TRUE(skins && missions && result && offline);
    result->Show(Level());
    offline->Refresh(3600.0);
    ASSERT_FALSE(skins->listSkinItem.empty());
    ASSERT_FALSE(missions->listTaskItem.empty());
    const std::vector<std::string> english = FilledTexts();
    ASSERT_EQ(english, FreshTexts());

    LanguageManager::ChooseLanguage(LanguageType::Chinese);
    EXPECT_EQ(FilledTexts(), FreshTexts());
    EXPECT_EQ(result->lblLevel->text, "第" + std::to_string(PlayedLevel) + "关");
    EXPECT_EQ(missions->listTaskItem.front()->lblDes->text, "击杀10名守卫");

    LanguageManager::ChooseLanguage(LanguageType::English);
    EXPECT_EQ(FilledTexts(), english);
}

} // namespace
} // namespace umbra::test
