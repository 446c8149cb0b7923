/*
 * Sells a random locked character for gold and offers gold for a rewarded video. listNoLock, the
 * locked characters read from the player's data, drives the price, the draw and the state of the
 * buy button, so it has to be read again whenever a character is unlocked. Opening the screen
 * reads it, then updates the price and the list of cards. Gold changes arrive as events and update
 * only the cost line and the button.
 */
#include "game/screens/SkinUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/WritesTogether.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/GameConfig.h"
#include "game/player/GameToolGold.h"
#include "game/player/GameToolLanguage.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/ScreenList.h"
#include "game/screens/SkinPrice.h"
#include "game/screens/ViewChild.h"
#include "game/services/PointName.h"
#include "game/services/SDKManager.h"
#include "game/tables/TaskType.h"
#include "game/ui/view/UIManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

UMBRA_COMPONENT(SkinUI) {
    r.Base<UIBase>();
}

void SkinUI::InitView() {
    CheckObjDic(GetTransform());
    content = ViewChild::Find<umbra::Transform>(*this, "Content");
    btnRandom = ViewChild::Find<umbra::Button>(*this, "btnRandom");
    btnGetGold = ViewChild::Find<umbra::Button>(*this, "btnGetGold");
    btnBack = ViewChild::Find<umbra::Button>(*this, "btnBack");
    lblCost = ViewChild::Find<umbra::Text>(*this, "lblCost");
    lblAddGold = ViewChild::Find<umbra::Text>(*this, "lblAddGold");
    ViewChild::Bind(*this, btnRandom, &SkinUI::OnBtnRandomClick);
    ViewChild::Bind(*this, btnGetGold, &SkinUI::OnBtnGetGoldClick);
    ViewChild::Bind(*this, btnBack, &SkinUI::OnBtnBackClick);
}

// Heard only while the screen is up, so that every opening does not add one more listener.
void SkinUI::OnActive() {
    EventManager::Add(EventNames::ITEM_NUM_CHANGE, {this, &SkinUI::OnItemNumChange});
}

void SkinUI::OnDisActive() {
    EventManager::Remove(EventNames::ITEM_NUM_CHANGE, {this, &SkinUI::OnItemNumChange});
}

void SkinUI::Open() {
    SDKManager::LogEvent(PointName::enterskin, "");
    OnRefresh();
    RefreshList();
}

// The order matters: the price and the button are worked out from the list that ReadNoLock fills.
void SkinUI::OnRefresh() {
    ReadNoLock();
    RefreshCost();
    DrawAddGold();
}

void SkinUI::ReadNoLock() {
    if (auto actors = PlayerInfo::ActorDataModule())
        listNoLock = actors->GetNoLockDataArray();
    else
        listNoLock.clear();
}

void SkinUI::RefreshList() {
    // Everything is hidden first and then shown again by index, so entries beyond the current
    // number of characters stay hidden instead of showing old data.
    ScreenList::HideAll(listSkinItem);
    auto actors = PlayerInfo::ActorDataModule();
    if (!actors) return;
    const auto& characters = actors->ListData();
    for (size_t j = 0; j < characters.size(); ++j)
        if (SkinItem* item = ScreenList::ShowEntry(listSkinItem, j, content.Get()))
            item->OnRefreshItem(characters[j]);
}

void SkinUI::OnItemNumChange(const EventData& v) {
    if (v.As<ItemType>() == ItemType::Gold) RefreshCost();
}

// The price depends on how many characters are locked, not on their weights, so one that can never
// be drawn still counts.
std::optional<double> SkinUI::Price() const {
    return SkinPrice::ForLocked(listNoLock.size());
}

int SkinUI::DrawListLength() const {
    // Summed in 64 bits so that large weights cannot overflow before the limit is checked.
    // Negative weights count as 0, and DrawnAt must treat them the same way or the places would
    // not line up.
    int64_t length = 0;
    for (const auto& actor : listNoLock)
        length += std::max(actor->DataTemp().Weight, 0);
    if (length > std::numeric_limits<int>::max()) {
        umbra::log::Error("SkinUI: the locked characters' weights add up to " + std::to_string(length) +
                          ", beyond one draw; nothing can be bought");
        return 0;
    }
    return static_cast<int>(length);
}

// Walks the weights instead of spelling the list out, which would be as long as the weights are large.
int32_t SkinUI::DrawnAt(int place) const {
    for (const auto& actor : listNoLock) {
        const int weight = std::max(actor->DataTemp().Weight, 0);
        if (place < weight) return actor->DataTemp().ID;
        place -= weight;
    }
    return 0; // past the end: not reached for a place within DrawListLength
}

// Only the cost line can hold translated text, the all-unlocked caption; the video amount is a
// plain number.
void SkinUI::RefreshLanguage() {
    RefreshCost();
}

void SkinUI::RefreshCost() {
    const double gold = PlayerInfo::GetItemType(ItemType::Gold, 0);
    const std::optional<double> price = Price();
    // Locked characters that all weigh nothing cannot be drawn, so the button does not offer them.
    const bool canBuy = price && gold >= *price && DrawListLength() > 0;
    if (umbra::Button* button = btnRandom.Get()) button->SetInteractable(canBuy);
    if (umbra::Text* cost = lblCost.Get())
        cost->text = GameTool::GoldToString(gold) + "/" +
                     (price ? GameTool::GoldToString(*price) : GameTool::ToLangeuage(AllUnlockedTextId));
}

// Checks price, gold and weights again rather than relying on the button's state, and returns
// before anything is changed if one of them fails.
void SkinUI::OnBtnRandomClick() {
    const std::optional<double> price = Price();
    if (!price) return;
    const double gold = PlayerInfo::GetItemType(ItemType::Gold, 0);
    if (gold < *price) return;
    const int length = DrawListLength();
    if (length == 0) {
        umbra::log::Warning("SkinUI: no locked character has a weight above 0, so none can be drawn");
        return;
    }
    const int32_t prize = DrawnAt(umbra::Random::Range(0, length));
    PlayerInfo& player = PlayerInfo::getInstance();
    {
        // The skin, its price and the mission it counts for are one purchase: a kill leaves all or none.
        umbra::WritesTogether together;
        player.SendReward(ItemType::Skin, prize, true);
        // The argument is the balance left, not the price: with 800 gold and a price of 500 it is
        // 300. The balance was read before the purchase began.
        PlayerInfo::Cost(ItemType::Gold, gold - *price, true);
        player.SetTaskProgress(TaskType::SkinNum, 1);
    }
    SDKManager::LogEvent(PointName::skinunlock, "");
    // The list still holds the character just bought, so it is read again before the next price
    // and button state are worked out.
    ReadNoLock();
    RefreshCost();
}

void SkinUI::OnBtnGetGoldClick() {
    // Keeps the callback from using a view that was destroyed while the video played.
    umbra::Ref<SkinUI> self = this;
    SDKManager::ShowVideo(ADTrigger::SkinGetGold, [self] {
        if (self) self->DoReward();
    });
}

// Pays the amount on the label, then draws the next offer; the other way round, the player would
// get a different amount from the one shown.
void SkinUI::DoReward() {
    PlayerInfo::getInstance().SendReward(ItemType::Gold, addGoldValue, true);
    DrawAddGold();
}

void SkinUI::OnBtnBackClick() {
    UIManager::getInstance().Close<SkinUI>();
}

void SkinUI::DrawAddGold() {
    const auto& [low, high] = GameConfig::SkinVdieoGetGold;
    // The drawn number is scaled by 50, so a draw of 4 offers 200 gold. The result is kept because
    // DoReward pays this very value.
    addGoldValue = umbra::Random::Range(low, high) * 50.0;
    if (umbra::Text* label = lblAddGold.Get()) label->text = GameTool::GoldToString(addGoldValue);
}
