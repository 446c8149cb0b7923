/*
 * Describes one row of the text table, with both translations side by side, so a single lookup by
 * id yields either language.
 */
#pragma once
// Interface texts by numeric id, in English and Chinese.
#include "game/tables/format/TableRow.h"

namespace LocalModels::Bean {

class Language_Item : public TableRow<Language_Item> {
public:
    static constexpr const char* data_file = "Language_Item";

    // Key of LanguageDataModule's item map; where ids repeat, the later row wins there.
    int32_t id = 0;
    std::string des;
    std::string english;
    std::string chinese;

    int32_t Key() const { return id; }
    static constexpr auto Columns() {
        using R = Language_Item;
        return std::tuple{Column{"id", &R::id}, Column{"des", &R::des}, Column{"english", &R::english},
                          Column{"chinese", &R::chinese}};
    }
};

} // namespace LocalModels::Bean
