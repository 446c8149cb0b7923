#pragma once
// The pure half of the network time request: reading the time service's answer and turning its
// millisecond count into the game's ServerTime. The request itself and the statics it sets live with
// the other GameTool time functions.
#include "engine/core/DateTime.h"

#include <optional>
#include <string_view>

namespace ServerTimeReply {

/// Whether an answer of this HTTP status carries the time: only a 200 does. A redirect or an empty answer
/// has a body that is no reading of the service's clock, and the first time stored is kept for good.
inline bool CarriesATime(long status) {
    return status == 200;
}

/// Milliseconds since 1970-01-01 00:00 UTC carried by an answer body: the text after its first two
/// characters, read as a decimal number. Nothing when the body has fewer than two characters or the rest
/// is not a finite number.
std::optional<double> ParseMilliseconds(std::string_view body);

/// ServerTime for an answer of `milliseconds`: T0 = 1970-01-01 00:00 taken from UTC to the device's
/// zone, T1 = T0 + milliseconds, T2 = T1 - 8 hours, result = T2 - (UTC now - local now). "Now" is one
/// reading of the device clock, so the last term is exactly the zone's current offset. Nothing when a
/// step leaves the range of DateTime.
std::optional<umbra::DateTime> ServerTimeFromMilliseconds(double milliseconds);

} // namespace ServerTimeReply
