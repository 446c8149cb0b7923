/*
 * Fills the result screen for a won level, draws a random factor and pays the gold once, either
 * plain or multiplied after a video. A fresh win and a kept, unpaid one go through the same fill,
 * which gives the result a new number. Both buttons lead to DoReward, which pays only while that
 * number differs from the last one paid.
 */
#include "game/screens/GameResultUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/frame/GameToolShown.h"
#include "game/frame/ResourcesManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelItem.h"
#include "game/player/GameToolGold.h"
#include "game/player/GameToolLanguage.h"
#include "game/player/UnpaidResult.h"
#include "game/screens/ViewChild.h"
#include "game/services/SDKManager.h"
#include "game/ui/view/UIManager.h"

#include <optional>
#include <string>

UMBRA_COMPONENT(GameResultUI) {
    r.Base<UIBase>();
}

using GameTool::SetText;

void GameResultUI::InitView() {
    CheckObjDic(GetTransform());
    lblLevel = ViewChild::Find<umbra::Text>(*this, "lblLevel");
    lblGold = ViewChild::Find<umbra::Text>(*this, "lblGold");
    btnVideo = ViewChild::Find<umbra::Button>(*this, "btnVideo");
    btnCollect = ViewChild::Find<umbra::Button>(*this, "btnCollect");
    lblMupile = ViewChild::Find<umbra::Text>(*this, "lblMupile");
    picMupile = ViewChild::Find<umbra::Image>(*this, "PicDouble");
    ViewChild::Bind(*this, btnVideo, &GameResultUI::OnBtnVideoClick);
    ViewChild::Bind(*this, btnCollect, &GameResultUI::OnBtnCollectClick);
}

void GameResultUI::Show(LevelItem* levelItem) {
    // Returning here leaves the result number as it was, so a missing level never makes anything
    // payable.
    if (!levelItem || !levelItem->DataTemp()) {
        umbra::log::Error("GameResultUI: there is no won level to show");
        return;
    }
    Show(levelItem->DataTemp()->DataTemp().ID, levelItem->RewardGold());
}

void GameResultUI::Show(int32_t levelId, double gold) {
    // A new number opens the payment again. Before the first fill both counters are 0, so DoReward
    // pays nothing.
    ++shownResult;
    shownLevelId = levelId;
    ShowLevelCaption();
    rewardGold = gold;
    SetText(lblGold, "+" + GameTool::GoldToString(rewardGold));
    DrawMupile();
}

bool GameResultUI::ShowKept() {
    // What was kept is an id and an amount of gold, so no LevelItem is needed; the factor is drawn
    // afresh.
    const std::optional<UnpaidResult::Result> kept = UnpaidResult::Kept();
    if (!kept) return false;
    GameResultUI* view = UIManager::getInstance().Open<GameResultUI>();
    if (!view) return false;
    view->Show(kept->levelId, kept->gold);
    return true;
}

void GameResultUI::RefreshLanguage() {
    ShowLevelCaption();
}

void GameResultUI::ShowLevelCaption() {
    SetText(lblLevel,
            GameTool::ReplaceAll(GameTool::ToLangeuage(LevelCaptionText), "X", std::to_string(shownLevelId)));
}

void GameResultUI::DrawMupile() {
    mupile = randomPool[umbra::Random::Range(0, static_cast<int>(randomPool.size()))];
    // Each factor in randomPool needs an entry in dicMupile, because at() throws for a missing
    // key.
    const std::string& picture = dicMupile.at(mupile);
    std::shared_ptr<umbra::Sprite> sprite = ResourcesManager::GetSprite(picture, true);
    if (!sprite) umbra::log::Error("GameResultUI: the multiplier picture '" + picture + "' is missing");
    // A missing sprite is assigned as null too, so the picture of an earlier factor does not stay
    // beside the new one.
    if (umbra::Image* image = picMupile.Get()) image->sprite = std::move(sprite);
}

void GameResultUI::OnBtnCollectClick() {
    DoReward(1);
}

void GameResultUI::OnBtnVideoClick() {
    umbra::Ref<GameResultUI> self = this;
    // The number is captured at the press. If result 3 asked for the video and result 4 is on
    // screen when it pays out, 3 differs from 4 and nothing is paid.
    SDKManager::ShowVideo(ADTrigger::GameResult, [self, result = shownResult] {
        if (self && self->shownResult == result) self->DoReward(self->mupile);
    });
}

void GameResultUI::DoReward(int m) {
    if (paidResult == shownResult) return;
    // Marked before the calls below, so a further call made while they run stops at the check
    // above. With 120 gold, collect pays 120 and a factor of 3 pays 360.
    paidResult = shownResult;
    UnpaidResult::Pay(rewardGold * m);
    GameManager::Instance()->ChangeState(GameState::Ready);
    UIManager::getInstance().Close<GameResultUI>();
}
