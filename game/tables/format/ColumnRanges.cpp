/*
 * Judges the two list columns, which a simple minimum and maximum cannot cover. Each check splits
 * the text with ParsePairList, reports malformed parts first, then walks the pairs and returns a
 * sentence about the first problem it meets.
 */
#include "game/tables/format/ColumnRanges.h"

#include "engine/core/DecimalText.h"
#include "game/tables/format/Enemy_Item.h"
#include "game/tables/format/PairList.h"

namespace LocalModels::ColumnRanges {
namespace {

std::string Entry(const PairEntry& entry) {
    return "'" + std::string(entry.first) + "," + std::string(entry.second) + "'";
}

// Names just the first malformed part; the caller's phrase completes the sentence with the
// expected form.
std::optional<std::string> Malformed(const PairList& list, const char* what) {
    if (list.malformed.empty()) return std::nullopt;
    return "entry '" + std::string(list.malformed.front()) + "' is not " + what;
}

// Both ends count as inside; text that does not parse as an int32 counts as outside.
bool WholeNumberIn(std::string_view text, int32_t low, int32_t high) {
    const auto value = umbra::ParseInt32(text);
    return value && *value >= low && *value <= high;
}

} // namespace

// The attribute numbers are those of the game's AttributeAddition, Hp (0) to AttackDistance (4).
std::optional<std::string> BonusListProblem(std::string_view text) {
    const PairList list = ParsePairList(text);
    if (auto problem = Malformed(list, "an attribute and a fraction")) return problem;
    for (const PairEntry& entry : list.entries) {
        if (!WholeNumberIn(entry.first, 0, 4))
            return "bonus " + Entry(entry) + ": the attribute is not a whole number between 0 and 4";
        const auto fraction = umbra::ParseDecimal(entry.second);
        // Written as a negated range so that a NaN, which fails both comparisons, would be refused
        // too. A fraction of 0.2 passes, -0.95 does not.
        if (!fraction || !(*fraction >= MinBonus && *fraction <= MaxBonus))
            return "bonus " + Entry(entry) + ": the fraction is not a decimal number between -0.9 and 10";
    }
    return std::nullopt;
}

std::optional<std::string> GuardListProblem(std::string_view text) {
    const PairList list = ParsePairList(text);
    if (auto problem = Malformed(list, "a guard type and a count")) return problem;
    // 64 bits wide, so a long list of counts cannot wrap the sum back under the limit.
    int64_t guards = 0;
    for (const PairEntry& entry : list.entries) {
        if (!WholeNumberIn(entry.first, Bean::Enemy_Item::FirstType, Bean::Enemy_Item::LastType))
            return "guard entry " + Entry(entry) + ": the type is not a whole number between 1 and 3";
        if (!WholeNumberIn(entry.second, 0, MaxGuards))
            return "guard entry " + Entry(entry) + ": the count is not a whole number between 0 and " +
                   std::to_string(MaxGuards);
        // WholeNumberIn has just parsed this same text, so the optional holds a value.
        guards += *umbra::ParseInt32(entry.second);
    }
    // Counts can pass one by one and still be too many together: "1,5000;2,4000" asks for 9000
    // against 8191.
    if (guards > MaxGuards)
        return std::to_string(guards) + " guards, more than the " + std::to_string(MaxGuards) +
               " a level holds";
    return std::nullopt;
}

} // namespace LocalModels::ColumnRanges
