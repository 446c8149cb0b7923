#pragma once
// What one finished attempt at a level comes to, and the line the built-in player prints for it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace umbra::game {

struct AttemptOutcome {
    int32_t levelId = 0;
    bool won = false;
    double seconds = 0; // game time from the first touch of play to the end
    int32_t killed = 0;
    int32_t total = 0;
    int32_t hits = 0; // strikes the assassin took
    double gold = 0;  // what the result screen paid; a lost attempt pays none
};

/// "level 3: won in 41.2 s, 5/5 guards, 1 hits, 150 gold"; written the same in every locale.
std::string AttemptLine(const AttemptOutcome& outcome);

/// Reads a line AttemptLine wrote back into its figures (the time to a tenth, as printed); nothing for
/// any other line, so a log can be scanned line by line.
std::optional<AttemptOutcome> ParseAttemptLine(std::string_view line);

} // namespace umbra::game
