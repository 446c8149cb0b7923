#pragma once
// The screen that pays gold earned while the game was away, once or with a multiplier. Nothing computes
// or opens it yet, so its amount stays 0; the video button has no function until then.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"

#include <cstdint>

class OffLineUI : public UIBase {
public:
    umbra::Ref<umbra::Text> lblOffLineValue;
    umbra::Ref<umbra::Button> btnCollect;
    umbra::Ref<umbra::Button> btnVideo;
    umbra::Ref<umbra::Text> lblMultiple;
    /// The gold to pay.
    double rewardGold = 0;
    /// The multiplier applied when paying.
    int32_t multiple = 1;

    /// Pays the amount once.
    void OnBtnCollectClick();
    /// Pays the amount times multiple and closes.
    void DoReward();

    void InitView() override;
};
