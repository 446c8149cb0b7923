/*
 * Builds the one line printed for a finished attempt; both number helpers go through to_chars, and
 * text longer than their 64 characters becomes "?" instead of being cut short.
 */
#include "game/autoplay/AttemptReport.h"

#include <charconv>

namespace umbra::game {
namespace {

// to_chars never reads the C locale, so a run under a decimal comma prints the same line.
std::string Fixed(double value, int decimals) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

// Without a precision to_chars writes the fewest digits that read back as the same double, so 150
// prints as 150 and 0.5 as 0.5.
std::string Shortest(double value) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace

std::string AttemptLine(const AttemptOutcome& outcome) {
    return "level " + std::to_string(outcome.levelId) + ": " + (outcome.won ? "won" : "lost") + " in " +
           Fixed(outcome.seconds, 1) + " s, " + std::to_string(outcome.killed) + "/" +
           std::to_string(outcome.total) + " guards, " + std::to_string(outcome.hits) + " hits, " +
           Shortest(outcome.won ? outcome.gold : 0.0) + " gold";
}

} // namespace umbra::game
