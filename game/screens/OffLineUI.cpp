#include "game/screens/OffLineUI.h"

#include "engine/core/ComponentRegistry.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/ViewChild.h"
#include "game/ui/UIManager.h"

UMBRA_COMPONENT(OffLineUI) {
    r.Base<UIBase>();
}

void OffLineUI::InitView() {
    CheckObjDic(GetTransform());
    lblOffLineValue = ViewChild::Find<umbra::Text>(*this, "lblOffLineValue");
    btnCollect = ViewChild::Find<umbra::Button>(*this, "btnCollect");
    btnVideo = ViewChild::Find<umbra::Button>(*this, "btnVideo");
    lblMultiple = ViewChild::Find<umbra::Text>(*this, "lblMultiple");
    ViewChild::Bind(*this, btnCollect, &OffLineUI::OnBtnCollectClick);
}

void OffLineUI::OnBtnCollectClick() {
    multiple = 1;
    DoReward();
}

void OffLineUI::DoReward() {
    PlayerInfo::getInstance().SendReward(ItemType::Gold, rewardGold * multiple, false);
    UIManager::getInstance().Close<OffLineUI>();
}
