#include "game/screens/SkinPrice.h"

#include "game/frame/GameConfig.h"

#include <iterator>

std::optional<double> SkinPrice::ForLocked(size_t locked) {
    const auto& table = GameConfig::DicRandomSkinCost;
    // The entry of the largest count not above the number locked.
    auto above = table.upper_bound(static_cast<int>(locked));
    if (locked == 0 || above == table.begin()) return std::nullopt;
    return std::prev(above)->second;
}
