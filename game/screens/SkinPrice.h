#pragma once
// What a random character costs for the number of characters still locked.
#include <cstddef>
#include <optional>

namespace SkinPrice {

/// The price table's entry for that many locked characters. More locked characters than the table lists
/// cost what its largest count costs, so a bigger character table still sells its first character at the
/// entry price; with none locked there is nothing to sell and no price.
std::optional<double> ForLocked(size_t locked);

} // namespace SkinPrice
