#include "game/tables/LevelDataModule.h"

#include "engine/core/Log.h"
#include "game/tables/PairList.h"

#include <charconv>
#include <optional>

namespace {

std::optional<int32_t> ParseInt(std::string_view text) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

// An entry that does not read as "type,count" is left out and logged: the level loses those guards,
// not its whole mix.
LevelDataItem::LevelDataItem(std::shared_ptr<const LocalModels::Bean::Level_Item> row)
    : dataTemp(std::move(row)) {
    const PairList list = ParsePairList(dataTemp->Enemy);
    const auto reject = [&](std::string_view part) {
        umbra::log::Warning("Level_Item " + std::to_string(dataTemp->ID) + ": guard entry '" +
                            std::string(part) + "' is not a type and a count");
    };
    for (std::string_view part : list.malformed)
        reject(part);
    for (const PairEntry& entry : list.entries) {
        const auto type = ParseInt(entry.first);
        const auto count = ParseInt(entry.second);
        if (type && count)
            dicEnemy.Set(*type, *count);
        else
            reject(std::string(entry.first) + "," + std::string(entry.second));
    }
}

LevelDataModule::LevelDataModule(LocalModels::LocalModelManager& tables) {
    for (const auto& row : tables.GetLevel_ItemModelInstance().GetAllElements()) {
        dicData[row->ID] = std::make_shared<LevelDataItem>(row);
    }
}

std::shared_ptr<LevelDataItem> LevelDataModule::GetData(int32_t id) const {
    auto found = dicData.find(id);
    return found == dicData.end() ? nullptr : found->second;
}
