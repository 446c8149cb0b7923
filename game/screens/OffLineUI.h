#pragma once
// The screen that pays gold earned while the game was away, once or multiplied after a rewarded video.
// It is opened over the main screen when the player comes back; Refresh turns the time away into the
// amount by the offline earnings rule.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/view/UIBase.h"

#include <cstdint>

class OffLineUI : public UIBase {
public:
    /// Caption of the amount, "X" standing for it.
    static constexpr int32_t AmountText = 1070;
    /// Caption of the video button's factor, "X" standing for it.
    static constexpr int32_t MultipleText = 1071;

    umbra::Ref<umbra::Text> lblOffLineValue;
    umbra::Ref<umbra::Button> btnCollect;
    umbra::Ref<umbra::Button> btnVideo;
    umbra::Ref<umbra::Text> lblMultiple;
    /// The gold to pay.
    double rewardGold = 0;
    /// The multiplier applied when paying.
    int32_t multiple = 1;
    /// The seconds away the amount pays for.
    double offlineTime = 0;

    /// Shows what offlineTime seconds away earn at the player's progress, to be paid once.
    void Refresh(double offlineTime);
    /// Pays the amount once.
    void OnBtnCollectClick();
    /// Pays the amount times the video factor once a rewarded video reports its reward.
    void OnBtnVideoClick();
    /// Pays the amount times multiple and closes; the amount is spent, so a late second call pays 0.
    void DoReward();

    void InitView() override;
    /// The captions follow the new language; the amount stays what it was.
    void RefreshLanguage() override;

private:
    void ShowCaptions();
};
