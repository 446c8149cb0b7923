#pragma once
// The screen after a won level: its caption and the gold the level earned, paid once, or multiplied by
// a factor drawn for this result once a rewarded video has paid out.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/view/UIBase.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class LevelItem;

class GameResultUI : public UIBase {
public:
    /// Language text of the level caption; its "X" stands for the level's number.
    static constexpr int32_t LevelCaptionText = 1004;

    umbra::Ref<umbra::Text> lblLevel;
    umbra::Ref<umbra::Text> lblGold;
    umbra::Ref<umbra::Button> btnVideo;
    umbra::Ref<umbra::Button> btnCollect;
    umbra::Ref<umbra::Text> lblMupile;
    umbra::Ref<umbra::Image> picMupile;
    /// The factor drawn for this result.
    int32_t mupile = 1;
    /// The gold the level earned.
    double rewardGold = 0;
    /// Factor → its picture among the interface pictures.
    std::map<int32_t, std::string> dicMupile = {
        {2, "U_J_jiesuan04"}, {3, "U_J_jiesuan05"}, {5, "U_J_jiesuan06"}, {7, "U_J_jiesuan07"}};
    /// The factors a result can draw, each as likely as the others.
    std::array<int32_t, 4> randomPool = {2, 3, 5, 7};

    using UIBase::Show;
    /// Fills the screen for the won level and draws its factor.
    void Show(LevelItem* levelItem);
    /// Fills the screen for a won level given by its id and gold, and draws its factor.
    void Show(int32_t levelId, double gold);
    /// Opens the screen again for a won level whose gold the game ended before paying; false when none.
    static bool ShowKept();
    void OnBtnCollectClick();
    /// Asks for the multiplying video; the gold is paid only when the video pays out.
    void OnBtnVideoClick();
    /// Pays the level's gold times m once for this result, returns the game to Ready and closes.
    void DoReward(int m);

    void InitView() override;
    /// The level caption follows the new language.
    void RefreshLanguage() override;

private:
    void DrawMupile();
    void ShowLevelCaption();

    /// The level the caption names.
    int32_t shownLevelId = 0;

    // Counts the results shown and the result last paid, so a video's reward that arrives late pays
    // neither a result already collected nor a later one.
    uint32_t shownResult = 0;
    uint32_t paidResult = 0;
};
