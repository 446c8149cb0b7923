/*
 * Decodes one table row from big-endian bytes. readFromBytes sets the cursor, reads the row's
 * length and lets readImpl pull the fields through the typed readers. These all go through Take,
 * which checks the range and moves the cursor, so fields have to be read in the order they lie in
 * the data.
 */
#include "game/tables/format/LocalBean.h"

#include "engine/core/Log.h"
#include "game/tables/format/Utf8.h"

#include <bit>
#include <limits>

namespace LocalModels {
namespace {

uint64_t BigEndian(std::span<const uint8_t> bytes) {
    uint64_t value = 0;
    for (uint8_t b : bytes)
        value = (value << 8) | b;
    return value;
}

} // namespace

int LocalBean::readFromBytes(std::span<const uint8_t> data, int startPos) {
    // Clears raws on every way out, including a TableReadError thrown by a reader.
    struct Release {
        std::span<const uint8_t>& raws;
        ~Release() { raws = {}; }
    } release{raws};
    raws = data;
    position = startPos;
    messageLength = readShort();
    return readImpl() ? position : -1;
}

std::span<const uint8_t> LocalBean::Take(int n) {
    // Summed in 64 bits so that position + n cannot overflow. Throwing before position moves
    // leaves the cursor where it was.
    const int64_t end = static_cast<int64_t>(position) + n;
    if (position < 0 || n < 0 || end > static_cast<int64_t>(raws.size())) {
        throw TableReadError("read past the end of the data: " + std::to_string(n) + " bytes at offset " +
                             std::to_string(position) + " of " + std::to_string(raws.size()));
    }
    auto bytes = raws.subspan(static_cast<size_t>(position), static_cast<size_t>(n));
    position = static_cast<int>(end);
    return bytes;
}

int32_t LocalBean::readInt() {
    return static_cast<int32_t>(static_cast<uint32_t>(BigEndian(Take(4))));
}

float LocalBean::readFloat() {
    return std::bit_cast<float>(static_cast<uint32_t>(BigEndian(Take(4))));
}

int16_t LocalBean::readShort() {
    return static_cast<int16_t>(static_cast<uint16_t>(BigEndian(Take(2))));
}

bool LocalBean::readBool() {
    // A bool takes two bytes, and only the value 1 is true.
    return BigEndian(Take(2)) == 1;
}

int64_t LocalBean::readLong() {
    return static_cast<int64_t>(BigEndian(Take(8)));
}

double LocalBean::readDouble() {
    return std::bit_cast<double>(BigEndian(Take(8)));
}

DateTime LocalBean::readDate() {
    const int at = position;
    const int64_t millis = readLong();
    int64_t ticks = 0;
    // Milliseconds since 1970 become ticks since year 1: 1000 ms gives 10000000 plus t19700101.
    if (__builtin_mul_overflow(millis, int64_t{time_factor}, &ticks) ||
        __builtin_add_overflow(ticks, t19700101, &ticks)) {
        throw TableReadError("date at offset " + std::to_string(at) +
                             " is out of range: " + std::to_string(millis) + " ms");
    }
    return DateTime{ticks};
}

void LocalBean::readBytes(uint8_t* buffer, int n) {
    auto bytes = Take(n);
    std::copy(bytes.begin(), bytes.end(), buffer);
}

std::string LocalBean::readLocalString() {
    const int at = position;
    const int total = readShort();
    // The length counts its own 2 bytes: 7 means 5 bytes of text, and 2 an empty string.
    if (total < 2) {
        throw TableReadError("string length " + std::to_string(total) + " at offset " + std::to_string(at) +
                             " is below the 2 bytes of the length itself");
    }
    auto bytes = Take(total - 2);
    std::string text(bytes.begin(), bytes.end());
    if (auto problem = FindUtf8Error(text)) {
        umbra::log::Info("get string ecode error " + *problem);
        // Take has already moved past the text, so the next field still reads from the right
        // place.
        return {};
    }
    return text;
}

} // namespace LocalModels
