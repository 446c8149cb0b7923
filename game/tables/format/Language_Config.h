/*
 * Describes one row of the language list and ties its fields to their columns; LanguageDataConfig
 * wraps the row.
 */
#pragma once
// Languages offered, keyed by ID.
#include "game/tables/format/TableRow.h"

namespace LocalModels::Bean {

class Language_Config : public TableRow<Language_Config> {
public:
    static constexpr const char* data_file = "Language_Config";

    int32_t ID = 0;
    // Cast to LanguageType by LanguageDataConfig, so it must follow that enum's numbering: 12 is
    // Japanese.
    int32_t EnumIndex = 0;
    std::string Name;
    std::string NationalFlag;
    std::string Font;

    int32_t Key() const { return ID; }
    static constexpr auto Columns() {
        using R = Language_Config;
        return std::tuple{Column{"ID", &R::ID}, Column{"EnumIndex", &R::EnumIndex}, Column{"Name", &R::Name},
                          Column{"NationalFlag", &R::NationalFlag}, Column{"Font", &R::Font}};
    }
};

} // namespace LocalModels::Bean
