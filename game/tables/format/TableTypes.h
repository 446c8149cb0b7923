#pragma once
// The six row types as one list, for code that must handle every table by its name.
#include "game/tables/format/Actor_Item.h"
#include "game/tables/format/Enemy_Item.h"
#include "game/tables/format/Language_Config.h"
#include "game/tables/format/Language_Item.h"
#include "game/tables/format/Level_Item.h"
#include "game/tables/format/Task_Item.h"

#include <string_view>
#include <tuple>
#include <type_traits>

namespace LocalModels {

/// In the order the data modules read them at start-up.
using AllRowTypes = std::tuple<Bean::Enemy_Item, Bean::Actor_Item, Bean::Level_Item, Bean::Language_Item,
                               Bean::Language_Config, Bean::Task_Item>;

/// Calls f(std::type_identity<Row>{}) for every row type, in the order above.
template <class F> void ForEachRowType(F&& f) {
    [&]<class... Rows>(std::type_identity<std::tuple<Rows...>>) {
        (f(std::type_identity<Rows>{}), ...);
    }(std::type_identity<AllRowTypes>{});
}

/// Calls f(std::type_identity<Row>{}) for the row type whose file name is name; false when none is.
template <class F> bool VisitRowType(std::string_view name, F&& f) {
    bool found = false;
    ForEachRowType([&]<class Row>(std::type_identity<Row> type) {
        if (!found && name == Row::data_file) {
            found = true;
            f(type);
        }
    });
    return found;
}

} // namespace LocalModels
