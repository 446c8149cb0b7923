/*
 * Describes a mission row to the shared table code: the inherited readImpl fills the members by
 * walking Columns(), so a member missing from that list would keep its default.
 */
#pragma once
// Missions, keyed by ID.
#include "game/tables/format/TableRow.h"

namespace LocalModels::Bean {

class Task_Item : public TableRow<Task_Item> {
public:
    // Serves as both the file name and the schema name.
    static constexpr const char* data_file = "Task_Item";

    int32_t ID = 0;
    std::string TaskName;
    int32_t Type = 0;
    int32_t Total = 0;
    std::string Des;
    int32_t RewardType = 0;
    std::string RewardValue;

    int32_t Key() const { return ID; }
    // Cells carry no names in the file, so this order must match it; swapping two int columns
    // would still read, with their values exchanged.
    static constexpr auto Columns() {
        using R = Task_Item;
        return std::tuple{Column{"ID", &R::ID},
                          Column{"TaskName", &R::TaskName},
                          Column{"Type", &R::Type},
                          Column{"Total", &R::Total},
                          Column{"Des", &R::Des},
                          Column{"RewardType", &R::RewardType},
                          Column{"RewardValue", &R::RewardValue}};
    }
};

} // namespace LocalModels::Bean
