#include "game/root/ServerTimeReply.h"

#include "engine/core/DecimalText.h"

#include <cmath>
#include <cstddef>

namespace ServerTimeReply {
namespace {

using umbra::DateTime;

// The service's clock runs this many hours ahead of the one it sets.
constexpr int64_t ServiceLeadHours = 8;

// Bytes taken by one UTF-8 character from its lead byte; a stray byte counts as one character.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The text after its first `count` characters, or nothing when it has fewer.
std::optional<std::string_view> AfterCharacters(std::string_view text, int count) {
    std::size_t offset = 0;
    for (int i = 0; i < count; ++i) {
        if (offset >= text.size()) return std::nullopt;
        offset += CharacterLength(static_cast<unsigned char>(text[offset]));
    }
    if (offset > text.size()) return std::nullopt;
    return text.substr(offset);
}

// Whole ticks for a millisecond count, or nothing when no DateTime could be that far from another.
std::optional<std::int64_t> MillisecondTicks(double milliseconds) {
    const double ticks = milliseconds * double(DateTime::TicksPerMillisecond);
    if (!std::isfinite(ticks) || std::fabs(ticks) > double(DateTime::MaxTicks)) return std::nullopt;
    return std::llround(ticks);
}

} // namespace

std::optional<double> ParseMilliseconds(std::string_view body) {
    const auto rest = AfterCharacters(body, 2);
    if (!rest) return std::nullopt;
    const auto value = umbra::ParseDecimal(*rest);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<DateTime> ServerTimeFromMilliseconds(double milliseconds) {
    const auto ticks = MillisecondTicks(milliseconds);
    if (!ticks) return std::nullopt;
    const auto answered = DateTime::UnixEpoch().TryAddTicks(*ticks);
    if (!answered) return std::nullopt;
    return answered->TryAddTicks(-ServiceLeadHours * DateTime::TicksPerHour);
}

int64_t EarlierClockShiftSeconds() {
    const DateTime utcNow = DateTime::UtcNow();
    const int64_t offsetIn1970 = DateTime::ToLocal(DateTime::UnixEpoch()).TicksSince(DateTime::UnixEpoch());
    const int64_t offsetNow = DateTime::ToLocal(utcNow).TicksSince(utcNow);
    return (offsetIn1970 + offsetNow) / DateTime::TicksPerSecond;
}

} // namespace ServerTimeReply
