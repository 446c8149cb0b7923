#pragma once
// The gold of a won level from the moment the level counts as passed until its result screen pays it.
// The level number and the missions advance when the level ends, the gold only when the player collects,
// so a game quit or killed in between would keep the one and lose the other: the result is kept in the
// store with the level's completion and shown again at the next start until it is paid, once.
#include <cstdint>
#include <optional>

namespace UnpaidResult {

struct Result {
    int32_t levelId = 0;
    double gold = 0;
};

/// Keeps the won level's result; call it together with the level's completion.
void Keep(Result result);
/// The kept result not yet paid, if any.
std::optional<Result> Kept();
/// Pays gold (the result's, times the factor the player took) and forgets the kept result, in one
/// change of the store.
void Pay(double gold);

} // namespace UnpaidResult
