/*
 * Draws one character card and keeps it in step with the rest of the list through events.
 * OnRefreshItem gives the card its character and redraws it. A press on the background does not
 * select directly: it sends the character's ID to all listening cards, and each compares it with
 * its own. Equipping goes through PlayerInfo, and the card redraws when the matching event
 * arrives.
 */
#include "game/screens/SkinItem.h"

#include "engine/core/ComponentRegistry.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/GameToolShown.h"
#include "game/frame/ResourcesManager.h"
#include "game/player/GameToolAttribute.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/ViewChild.h"

UMBRA_COMPONENT(SkinItem) {
    r.Base<UIBase>();
}

using GameTool::SetShown;

void SkinItem::InitView() {
    CheckObjDic(GetTransform());
    picBg = ViewChild::Find<umbra::Image>(*this, "picBg");
    // The same child carries both the picture and the button, so picBg is looked up twice.
    btnClick = ViewChild::Find<umbra::Button>(*this, "picBg");
    picIcon = ViewChild::Find<umbra::Image>(*this, "picIcon");
    lblValue = ViewChild::Find<umbra::Text>(*this, "lblValue");
    picLock = ViewChild::Find<umbra::Image>(*this, "picLock");
    picSelect = ViewChild::Find<umbra::Image>(*this, "picSelect");
    btnEquip = ViewChild::Find<umbra::Button>(*this, "btnEquip");
    ViewChild::Bind(*this, btnClick, &SkinItem::OnBtnClick);
    ViewChild::Bind(*this, btnEquip, &SkinItem::OnBtnEquipClick);
    SetShown(btnEquip.Get(), false);
}

void SkinItem::OnActive() {
    EventManager::Add(EventNames::OnSkinSelectChange, {this, &SkinItem::OnSkinSelectChange});
    EventManager::Add(EventNames::OnSkinEquip, {this, &SkinItem::OnSkinEquip});
    EventManager::Add(EventNames::OnSkinUnLock, {this, &SkinItem::OnSkinUnLock});
}

// Each removal names the same event, object and method as its counterpart in OnActive; keep the
// two lists matched when adding an event.
void SkinItem::OnDisActive() {
    EventManager::Remove(EventNames::OnSkinSelectChange, {this, &SkinItem::OnSkinSelectChange});
    EventManager::Remove(EventNames::OnSkinEquip, {this, &SkinItem::OnSkinEquip});
    EventManager::Remove(EventNames::OnSkinUnLock, {this, &SkinItem::OnSkinUnLock});
}

void SkinItem::OnRefreshItem(std::shared_ptr<::ActorDataItem> actorData) {
    actorDataItem = std::move(actorData);
    Refresh();
}

// Without a character the card only loses its equip button; the guard must stay ahead of
// BackgroundName, which reads the character unchecked.
void SkinItem::Refresh() {
    SetShown(btnEquip.Get(), false);
    if (!actorDataItem) return;
    SetShown(picLock.Get(), actorDataItem->IsLock());
    if (umbra::Image* bg = picBg.Get()) bg->sprite = ResourcesManager::GetSprite(BackgroundName(), true);
    if (umbra::Image* icon = picIcon.Get())
        icon->sprite = ResourcesManager::GetSprite(actorDataItem->DataTemp().Icon, true);
    if (umbra::Text* value = lblValue.Get()) value->text = BonusText(*actorDataItem);
}

void SkinItem::IsSelect(bool value) {
    isSelect = value;
    SetShown(picSelect.Get(), value);
    // Needs all four conditions, so a locked or already equipped character can be selected without
    // offering the button.
    SetShown(btnEquip.Get(), value && actorDataItem && !actorDataItem->IsLock() && !actorDataItem->IsEquip());
}

// One bonus a line, and a shorter attack interval shows its own minus sign: "HP: +30%Damage: +20%" ran
// the bonuses into one another on the card, and "+-20%" read like a fault.
std::string SkinItem::BonusText(const ::ActorDataItem& actor) {
    std::string text;
    for (const auto& [attribute, fraction] : actor.DicAttributeAddition()) {
        // The cast drops the fraction: 0.125 shows as +12%, and -0.2 gives -20, whose own minus
        // sign replaces the plus.
        const int percent = static_cast<int>(fraction * 100.0f);
        if (!text.empty()) text += "\n";
        text += GameTool::GetAttributeAdditionName(attribute) + (percent < 0 ? ": " : ": +") +
                std::to_string(percent) + "%";
    }
    return text;
}

void SkinItem::OnBtnClick() {
    if (actorDataItem) EventManager::Call(EventNames::OnSkinSelectChange, actorDataItem->DataTemp().ID);
}

void SkinItem::OnBtnEquipClick() {
    if (actorDataItem) PlayerInfo::getInstance().OnSkinEquip(actorDataItem->DataTemp().ID);
}

// Every listening card gets the event, so the one that no longer matches clears its mark and the
// new one sets it.
void SkinItem::OnSkinSelectChange(const EventData& v) {
    IsSelect(actorDataItem && v.As<int32_t>() == actorDataItem->DataTemp().ID);
}

// The ID is ignored because the card that was equipped before has to change its background too.
void SkinItem::OnSkinEquip(const EventData&) {
    Refresh();
}

// Rewrites the text alone; a full Refresh would also hide the equip button of a selected card.
void SkinItem::RefreshLanguage() {
    if (umbra::Text* value = lblValue.Get(); value && actorDataItem) value->text = BonusText(*actorDataItem);
}

void SkinItem::OnSkinUnLock(const EventData& v) {
    if (actorDataItem && v.As<int32_t>() == actorDataItem->DataTemp().ID) Refresh();
}

std::string SkinItem::BackgroundName() const {
    // The lock is tested first, so a locked character gets the locked background whatever its
    // equipped state.
    if (actorDataItem->IsLock()) return LockedBackground;
    return actorDataItem->IsEquip() ? EquippedBackground : OwnedBackground;
}
