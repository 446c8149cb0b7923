/*
 * Holds one character row as plain fields and describes, column by column, which table name fills
 * which field and what values are acceptable. Columns pairs each name with a member pointer, so a
 * new field needs an entry there as well. ActorDataItem later combines the row with the player's
 * saved flags.
 */
#pragma once
// Playable characters (skins), keyed by ID.
#include "game/tables/format/ColumnRanges.h"
#include "game/tables/format/TableRow.h"

namespace LocalModels::Bean {

class Actor_Item : public TableRow<Actor_Item> {
public:
    static constexpr const char* data_file = "Actor_Item";

    int32_t ID = 0;
    std::string Icon;
    std::string Prefab;
    // The zero is only a starting value: the column's range begins at MinHp, which is 1.
    int32_t Hp = 0;
    float MoveSpeed = 0;
    int32_t AttackDamage = 0;
    float AttackDistance = 0;
    float AttackInterval = 0;
    // Kept as text, such as "0,0.2" for Hp +20 %; ActorDataItem parses it into numbers.
    std::string AttributeAddition;
    int32_t Weight = 0;
    std::string IdleAni;
    std::string MoveAni;

    int32_t Key() const { return ID; }
    static constexpr auto Columns() {
        using R = Actor_Item;
        using namespace ColumnRanges;
        // A numeric column can carry a lowest and a highest value; the bonus list is text, so
        // BonusListProblem judges it instead.
        return std::tuple{Column{"ID", &R::ID},
                          Column{"Icon", &R::Icon},
                          Column{"Prefab", &R::Prefab},
                          Column{"Hp", &R::Hp, MinHp, MaxHp},
                          Column{"MoveSpeed", &R::MoveSpeed},
                          Column{"AttackDamage", &R::AttackDamage, 0, MaxAttackDamage},
                          Column{"AttackDistance", &R::AttackDistance},
                          Column{"AttackInterval", &R::AttackInterval},
                          Column<R, std::string>{.name = "AttributeAddition",
                                                 .member = &R::AttributeAddition,
                                                 .check = &BonusListProblem},
                          Column{"Weight", &R::Weight, 0, MaxWeight},
                          Column{"IdleAni", &R::IdleAni},
                          Column{"MoveAni", &R::MoveAni}};
    }
};

} // namespace LocalModels::Bean
