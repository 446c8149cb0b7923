/*
 * Holds one row of the table and the list that ties each file column to its member. TableRow turns
 * that list into the row reader, RowWriter.h writes cells from it, and TableSchemas.cpp copies it
 * into the table's schema. The order of the list is therefore the layout of a row in the file.
 */
#pragma once
// Guard kinds, keyed by ID.
#include "game/tables/format/ColumnRanges.h"
#include "game/tables/format/TableRow.h"

namespace LocalModels::Bean {

class Enemy_Item : public TableRow<Enemy_Item> {
public:
    // Doubles as the file name under Pack/ExcelData/ and as the schema name that FindTableSchema
    // compares.
    static constexpr const char* data_file = "Enemy_Item";
    /// The guard types the game knows, as the table numbers them.
    static constexpr int32_t FirstType = 1, LastType = 3;

    int32_t ID = 0;
    int32_t Type = 0;
    float AttackAngle = 0;
    float AttackDistance = 0;
    float VisualAngle = 0;
    float VisualDistance = 0;
    float VisualDistance1 = 0;
    float VisualDistance2 = 0;
    float ListenRangeA = 0;
    float ListenRangeB = 0;
    int32_t Hp = 0;
    float MoveSpeed = 0;
    float SearchSpeed = 0;
    float VigilanceMoveSpeed = 0;
    float PreDistance = 0;
    int32_t AttackDamage = 0;
    float AttackCD = 0;
    std::string Reward;
    std::string IdleAni;
    std::string MoveAni;
    std::string AttackAni;

    // As a map key this has to be unique: LocalModel's default ArrangeElements lets a later row
    // replace an earlier one with the same key, though both stay in beans.
    int32_t Key() const { return ID; }
    static constexpr auto Columns() {
        using R = Enemy_Item;
        using namespace ColumnRanges;
        // Cells are read one after another without names, so swapping two float columns here would
        // silently exchange their values. The ranges only reach the schema: readImpl does not
        // check them, so a Type of 4 lies outside the accepted range yet would be loaded as it
        // stands.
        return std::tuple{Column{"ID", &R::ID},
                          Column{"Type", &R::Type, FirstType, LastType},
                          Column{"AttackAngle", &R::AttackAngle},
                          Column{"AttackDistance", &R::AttackDistance},
                          Column{"VisualAngle", &R::VisualAngle},
                          Column{"VisualDistance", &R::VisualDistance},
                          Column{"VisualDistance1", &R::VisualDistance1},
                          Column{"VisualDistance2", &R::VisualDistance2},
                          Column{"ListenRangeA", &R::ListenRangeA},
                          Column{"ListenRangeB", &R::ListenRangeB},
                          Column{"Hp", &R::Hp, MinHp, MaxHp},
                          Column{"MoveSpeed", &R::MoveSpeed},
                          Column{"SearchSpeed", &R::SearchSpeed},
                          Column{"VigilanceMoveSpeed", &R::VigilanceMoveSpeed},
                          Column{"PreDistance", &R::PreDistance},
                          Column{"AttackDamage", &R::AttackDamage, 0, MaxAttackDamage},
                          Column{"AttackCD", &R::AttackCD},
                          Column{"Reward", &R::Reward},
                          Column{"IdleAni", &R::IdleAni},
                          Column{"MoveAni", &R::MoveAni},
                          Column{"AttackAni", &R::AttackAni}};
    }
};

} // namespace LocalModels::Bean
