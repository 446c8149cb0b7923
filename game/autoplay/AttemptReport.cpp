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

// A cursor over a line that takes the expected words and numbers in turn and fails for good at the
// first that does not match.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && rest_.empty(); }

    LineReader& word(std::string_view expected) {
        if (ok_ && rest_.starts_with(expected)) rest_.remove_prefix(expected.size());
        else ok_ = false;
        return *this;
    }

    // One of two words; true for the first.
    bool either(std::string_view first, std::string_view second) {
        if (ok_ && rest_.starts_with(first)) return word(first), true;
        word(second);
        return false;
    }

    template <class Number> LineReader& number(Number& value) {
        if (!ok_) return *this;
        auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        ok_ = error == std::errc() && end != rest_.data();
        if (ok_) rest_.remove_prefix(size_t(end - rest_.data()));
        return *this;
    }

private:
    std::string_view rest_;
    bool ok_ = true;
};

} // namespace

std::optional<AttemptOutcome> ParseAttemptLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    AttemptOutcome outcome;
    LineReader reader(line);
    reader.word("level ").number(outcome.levelId).word(": ");
    outcome.won = reader.either("won", "lost");
    reader.word(" in ").number(outcome.seconds).word(" s, ").number(outcome.killed).word("/");
    reader.number(outcome.total).word(" guards, ").number(outcome.hits).word(" hits, ");
    reader.number(outcome.gold).word(" gold");
    if (!reader.atEnd()) return std::nullopt;
    return outcome;
}

std::string AttemptLine(const AttemptOutcome& outcome) {
    return "level " + std::to_string(outcome.levelId) + ": " + (outcome.won ? "won" : "lost") + " in " +
           Fixed(outcome.seconds, 1) + " s, " + std::to_string(outcome.killed) + "/" +
           std::to_string(outcome.total) + " guards, " + std::to_string(outcome.hits) + " hits, " +
           Shortest(outcome.won ? outcome.gold : 0.0) + " gold";
}

} // namespace umbra::game
