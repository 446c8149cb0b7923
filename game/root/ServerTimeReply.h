#pragma once
// The pure half of the network time request: reading the time service's answer and turning its
// millisecond count into the game's ServerTime. The request itself and the statics it sets live with
// the other GameTool time functions.
#include "engine/core/DateTime.h"

#include <cstdint>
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

/// ServerTime for an answer of `milliseconds`: that many milliseconds after 1970-01-01 00:00, less the
/// 8 hours the service runs ahead of the clock it sets. No time zone enters it: taken through the
/// device's zone, the clock would jump by twice the zone's offset when the device changes zones, and an
/// absence that spans the change would be stretched or turned back by as much. Nothing when the result
/// leaves the range of DateTime.
std::optional<umbra::DateTime> ServerTimeFromMilliseconds(double milliseconds);

/// How far the game clock of earlier builds, which took the answer through the device's zone, ran from
/// this one: the zone's offset in 1970 plus its offset now, in whole seconds. Their departure stamps are
/// read with it, reckoned with the zone the device is in now.
int64_t EarlierClockShiftSeconds();

} // namespace ServerTimeReply
