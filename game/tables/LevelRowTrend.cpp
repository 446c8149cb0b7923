/*
 * Makes a level row from a bare level number: the number decides kind and multiple, the table's
 * last row of that kind lends guards and gold, and LevelDataItem then parses the result like a row
 * from the table.
 */
#include "game/tables/LevelRowTrend.h"

#include <charconv>
#include <string>

namespace {

bool IsRewardNumber(int32_t number) {
    return number % 5 == 0;
}

// Integer division makes the steps: ordinary level 15 gives 1 and 16 gives 2; reward level 10
// gives 3 and 15 gives 6.
int32_t MultipleOf(int32_t number, bool reward) {
    return reward ? 3 * (1 + number / 15) : 1 + (number - 1) / 15;
}

// The gold the row announces (a column the game does not read), scaled as its multiple is.
std::string ScaledGold(const LocalModels::Bean::Level_Item& model, int32_t multiple) {
    const std::string& text = model.RewardGold;
    int64_t gold = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), gold);
    // The text must be a number to its last character, and the multiple must be positive because
    // it divides below; otherwise the gold passes through unscaled.
    if (error != std::errc() || end != text.data() + text.size() || model.RewardMultiple <= 0) return text;
    // Divides first, so a remainder is dropped: 100 at multiple 3 becomes 33 * 6 = 198 at multiple
    // 6.
    return std::to_string(gold / model.RewardMultiple * multiple);
}

} // namespace

std::shared_ptr<LevelDataItem> MadeLevelRow(const LevelDataModule& levels, int32_t number) {
    bool reward = IsRewardNumber(number);
    auto row = std::make_shared<LocalModels::Bean::Level_Item>();
    row->ID = number;
    row->Prefab = "Level" + std::to_string(number);
    row->IsRewardLevel = reward ? 1 : 0;
    row->RewardMultiple = MultipleOf(number, reward);
    const LocalModels::Bean::Level_Item* model = levels.LastRow(reward);
    if (!model) model = levels.LastRow(!reward);
    if (model) {
        row->Enemy = model->Enemy;
        row->RewardGold = ScaledGold(*model, row->RewardMultiple);
    } else {
        // Three guards of type 1, for a table with no level of either kind.
        row->Enemy = "1,3";
        row->RewardGold = "0";
    }
    return std::make_shared<LevelDataItem>(row);
}
