/*
 * Describes one level row through a column list that TableRow reads by and SchemaOf copies into
 * the table's schema.
 */
#pragma once
// Levels, keyed by level number.
#include "game/tables/format/ColumnRanges.h"
#include "game/tables/format/TableRow.h"

namespace LocalModels::Bean {

class Level_Item : public TableRow<Level_Item> {
public:
    static constexpr const char* data_file = "Level_Item";

    int32_t ID = 0;
    std::string Prefab;
    std::string RewardGold;
    std::string Enemy;
    int32_t IsRewardLevel = 0;
    int32_t RewardMultiple = 0;

    int32_t Key() const { return ID; }
    static constexpr auto Columns() {
        using R = Level_Item;
        using namespace ColumnRanges;
        // Enemy uses named initializers to set check while min and max keep their defaults. The
        // check travels with the schema; readImpl stores the text without running it.
        return std::tuple{
            Column{"ID", &R::ID},
            Column{"Prefab", &R::Prefab},
            Column{"RewardGold", &R::RewardGold},
            Column<R, std::string>{.name = "Enemy", .member = &R::Enemy, .check = &GuardListProblem},
            Column{"IsRewardLevel", &R::IsRewardLevel, 0, 1},
            Column{"RewardMultiple", &R::RewardMultiple, 0, MaxRewardMultiple}};
    }
};

} // namespace LocalModels::Bean
