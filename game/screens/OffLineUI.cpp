/*
 * Turns seconds away into an amount of gold, shows it, and pays it once. Refresh has to run before
 * either button is pressed, since it sets the amount that DoReward later pays. Both buttons end in
 * DoReward and differ only in the multiple they set first. Paying resets the amount and closes the
 * screen.
 */
#include "game/screens/OffLineUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/store/Prefs.h"
#include "engine/store/WritesTogether.h"
#include "game/frame/GameToolShown.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/player/GameToolGold.h"
#include "game/player/GameToolLanguage.h"
#include "game/player/OfflineEarnings.h"
#include "game/player/OfflineYardstick.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/ViewChild.h"
#include "game/services/SDKManager.h"
#include "game/ui/view/UIManager.h"

#include <string>

UMBRA_COMPONENT(OffLineUI) {
    r.Base<UIBase>();
}

namespace {

using GameTool::SetText;

std::string Caption(int32_t textId, const std::string& value) {
    return GameTool::ReplaceAll(GameTool::ToLangeuage(textId), "X", value);
}

} // namespace

void OffLineUI::InitView() {
    CheckObjDic(GetTransform());
    lblOffLineValue = ViewChild::Find<umbra::Text>(*this, "lblOffLineValue");
    btnCollect = ViewChild::Find<umbra::Button>(*this, "btnCollect");
    btnVideo = ViewChild::Find<umbra::Button>(*this, "btnVideo");
    lblMultiple = ViewChild::Find<umbra::Text>(*this, "lblMultiple");
    ViewChild::Bind(*this, btnCollect, &OffLineUI::OnBtnCollectClick);
    ViewChild::Bind(*this, btnVideo, &OffLineUI::OnBtnVideoClick);
}

// The pay for the player's current level is the base of the calculation. The seconds are cut to
// whole ones first, so 90.7 counts as 90.
void OffLineUI::Refresh(double seconds) {
    offlineTime = seconds;
    const double levelPay = OfflineYardstick::LevelPay(PlayerInfo::getInstance().CurrLevel());
    rewardGold = OfflineEarnings::Gold(levelPay, static_cast<int64_t>(seconds));
    ShowCaptions();
}

void OffLineUI::ShowCaptions() {
    SetText(lblOffLineValue, Caption(AmountText, GameTool::GoldToString(rewardGold)));
    SetText(lblMultiple, Caption(MultipleText, std::to_string(OfflineEarnings::VideoMultiple)));
}

void OffLineUI::RefreshLanguage() {
    ShowCaptions();
}

void OffLineUI::OnBtnCollectClick() {
    multiple = 1;
    DoReward();
}

void OffLineUI::OnBtnVideoClick() {
    // The reward may arrive after the view is gone, so the callback tests this reference before
    // touching any field.
    umbra::Ref<OffLineUI> self = this;
    SDKManager::ShowVideo(ADTrigger::OffLine, [self] {
        if (!self) return;
        // Set only once the video has paid out, so an abandoned video leaves the multiple as it
        // was.
        self->multiple = OfflineEarnings::VideoMultiple;
        self->DoReward();
    });
}

void OffLineUI::DoReward() {
    {
        // Paid and no longer owed in one change of the store, so a kill pays it once at most.
        umbra::WritesTogether together;
        PlayerInfo::getInstance().SendReward(ItemType::Gold, rewardGold * multiple, false);
        umbra::Prefs::DeleteKey(PlayerPrefsKey::OffLineOfferKey);
    }
    // Cleared after the payment has used it: a video reward arriving after a collect then
    // multiplies 0 and adds nothing.
    rewardGold = 0;
    offlineTime = 0;
    UIManager::getInstance().Close<OffLineUI>();
}
