#pragma once
// The characters (skins), in table order, with their lock and equip state.
#include "game/tables/ActorDataItem.h"
#include "game/tables/format/LocalModelManager.h"

#include <vector>

class ActorDataModule : public DataModule<ActorDataModule> {
public:
    static constexpr const char* ClassName = "ActorDataModule";

    explicit ActorDataModule(LocalModels::LocalModelManager& tables);

    std::shared_ptr<ActorDataItem> GetData(int32_t id) const;
    /// The characters still locked, in table order.
    std::vector<std::shared_ptr<ActorDataItem>> GetNoLockDataArray() const;
    /// The first equipped character in table order, nothing when none is.
    std::shared_ptr<ActorDataItem> CurrActor() const;
    /// Leaves exactly the character id equipped (none when no character has it), then raises OnSkinEquip.
    void SetEquip(int32_t id);

    const std::vector<std::shared_ptr<ActorDataItem>>& ListData() const { return listData; }

private:
    OrderedMap<int32_t, std::shared_ptr<ActorDataItem>> dicData;
    std::vector<std::shared_ptr<ActorDataItem>> listData;
};
