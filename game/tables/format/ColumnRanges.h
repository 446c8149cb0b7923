#pragma once
// The ranges inside which the game gives the numbers of the tables a meaning, for the columns it computes
// with: the table compiler refuses a value outside them, so a shipped table always plays as written. The
// game itself may be handed any bytes (a damaged package), so what it computes from them saturates.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LocalModels::ColumnRanges {

/// Hit points of characters and guards: at least one, and far below what a sum of bonuses could wrap.
constexpr int32_t MinHp = 1, MaxHp = 1000000;
/// Damage of a strike, of characters and guards.
constexpr int32_t MaxAttackDamage = 1000000;
/// Tickets of a character in the random unlock draw.
constexpr int32_t MaxWeight = 1000000;
/// The factor on a level's guard rewards.
constexpr int32_t MaxRewardMultiple = 1000;
/// Guards of one level, all entries together: what the navigation crowd moves at its largest (8,192
/// agents), less the assassin, so every guard a level places walks.
constexpr int32_t MaxGuards = 8191;
/// A bonus fraction: at -0.9 a character keeps a tenth of the base value, at 10 it has eleven times it.
constexpr double MinBonus = -0.9, MaxBonus = 10;

/// What is wrong with a character's bonus list ("attribute,fraction;..."), nothing when it is sound.
std::optional<std::string> BonusListProblem(std::string_view text);
/// What is wrong with a level's guard list ("type,count;..."), nothing when it is sound.
std::optional<std::string> GuardListProblem(std::string_view text);

} // namespace LocalModels::ColumnRanges
