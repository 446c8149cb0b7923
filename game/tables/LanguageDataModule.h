/*
 * Wraps each row of the text and language tables in a shared item and serves the items by id or as
 * a list. The module fills both maps while it is constructed, and its own lookups are const, so
 * neither map changes afterwards.
 */
#pragma once
// The interface texts by id, and the languages offered.
#include "game/tables/DataModuleBase.h"
#include "game/tables/LanguageType.h"
#include "game/tables/OrderedMap.h"
#include "game/tables/format/Language_Config.h"
#include "game/tables/format/Language_Item.h"
#include "game/tables/format/LocalModelManager.h"

#include <memory>
#include <unordered_map>
#include <vector>

class LanguageDataItem : public DataItemBase {
public:
    explicit LanguageDataItem(std::shared_ptr<const LocalModels::Bean::Language_Item> row)
        : dataTemp(std::move(row)) {}
    /// The row; an item always has one.
    const LocalModels::Bean::Language_Item& DataTemp() const { return *dataTemp; }

private:
    std::shared_ptr<const LocalModels::Bean::Language_Item> dataTemp;
};

class LanguageDataConfig : public DataItemBase {
public:
    // dataTemp takes over row first, so the enum has to be read through dataTemp; row is empty by
    // then. EnumIndex carries the LanguageType number, so 1 gives Chinese.
    explicit LanguageDataConfig(std::shared_ptr<const LocalModels::Bean::Language_Config> row)
        : dataTemp(std::move(row)), languageType(static_cast<::LanguageType>(dataTemp->EnumIndex)) {}

    const LocalModels::Bean::Language_Config& DataTemp() const { return *dataTemp; }
    ::LanguageType LanguageType() const { return languageType; }

private:
    // Must stay declared before languageType: members are initialised in declaration order, and
    // languageType reads this one.
    std::shared_ptr<const LocalModels::Bean::Language_Config> dataTemp;
    ::LanguageType languageType;
};

class LanguageDataModule : public DataModule<LanguageDataModule> {
public:
    static constexpr const char* ClassName = "LanguageDataModule";

    explicit LanguageDataModule(LocalModels::LocalModelManager& tables);

    std::shared_ptr<LanguageDataItem> GetItemDataById(int32_t id) const;
    /// Every language configuration, in table order.
    std::vector<std::shared_ptr<LanguageDataConfig>> GetListConfigData() const;

private:
    std::unordered_map<int32_t, std::shared_ptr<LanguageDataItem>> dicDataItem;
    // Ordered, unlike the map above, because GetListConfigData promises table order.
    OrderedMap<int32_t, std::shared_ptr<LanguageDataConfig>> dicDataConfig;
};
