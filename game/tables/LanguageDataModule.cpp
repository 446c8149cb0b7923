/*
 * Builds the text and language lookups once, in the constructor, from the two tables; afterwards
 * the methods only read them, and what they return shares the module's items.
 */
#include "game/tables/LanguageDataModule.h"

LanguageDataModule::LanguageDataModule(LocalModels::LocalModelManager& tables) {
    for (const auto& row : tables.GetLanguage_ItemModelInstance().GetAllElements()) {
        dicDataItem[row->id] = std::make_shared<LanguageDataItem>(row);
    }
    for (const auto& row : tables.GetLanguage_ConfigModelInstance().GetAllElements()) {
        // A repeated ID replaces the earlier config but keeps its place in the list.
        dicDataConfig.Set(row->ID, std::make_shared<LanguageDataConfig>(row));
    }
}

std::shared_ptr<LanguageDataItem> LanguageDataModule::GetItemDataById(int32_t id) const {
    auto found = dicDataItem.find(id);
    return found == dicDataItem.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<LanguageDataConfig>> LanguageDataModule::GetListConfigData() const {
    std::vector<std::shared_ptr<LanguageDataConfig>> list;
    for (const auto& [id, config] : dicDataConfig)
        list.push_back(config);
    return list;
}
