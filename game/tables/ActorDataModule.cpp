/*
 * Builds one shared item per character row and answers lookups by ID, by lock state and by equip
 * state. The map and the list point to the same items, so a flag changed through one is seen
 * through the other.
 */
#include "game/tables/ActorDataModule.h"

#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"

ActorDataModule::ActorDataModule(LocalModels::LocalModelManager& tables) {
    for (const auto& row : tables.GetActor_ItemModelInstance().GetAllElements()) {
        auto item = std::make_shared<ActorDataItem>(row);
        // The map takes its copy of the pointer first, because the next line moves it away.
        dicData.Set(row->ID, item);
        listData.push_back(std::move(item));
    }
}

std::shared_ptr<ActorDataItem> ActorDataModule::GetData(int32_t id) const {
    const auto* item = dicData.Find(id);
    return item ? *item : nullptr;
}

std::vector<std::shared_ptr<ActorDataItem>> ActorDataModule::GetNoLockDataArray() const {
    std::vector<std::shared_ptr<ActorDataItem>> locked;
    for (const auto& item : listData) {
        if (item->IsLock()) locked.push_back(item);
    }
    return locked;
}

std::shared_ptr<ActorDataItem> ActorDataModule::CurrActor() const {
    for (const auto& item : listData) {
        if (item->IsEquip()) return item;
    }
    return nullptr;
}

// With characters 1, 2 and 3, SetEquip(2) stores false, true, false. The event follows the whole
// loop, so a handler that calls CurrActor gets the new character.
void ActorDataModule::SetEquip(int32_t id) {
    for (const auto& item : listData)
        item->IsEquip(item->DataTemp().ID == id);
    EventManager::Call(EventNames::OnSkinEquip, EventData(id));
}
