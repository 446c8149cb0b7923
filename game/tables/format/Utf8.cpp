/*
 * Checks text one sequence at a time: the lead byte gives the length, the following bytes are
 * checked and folded into a code point, and the finished value is tested against the forbidden
 * ranges. The first fault ends the walk and is reported by byte and index; empty text passes.
 */
#include "game/tables/format/Utf8.h"

#include <cstdint>

namespace LocalModels {
namespace {

std::string Describe(std::string_view text, size_t at) {
    static const char* hex = "0123456789ABCDEF";
    const auto b = static_cast<uint8_t>(text[at]);
    return std::string("invalid UTF-8 byte 0x") + hex[b >> 4] + hex[b & 15] + " at index " +
           std::to_string(at);
}

// Length of the sequence led by b, 0 for a byte that cannot lead one.
int SequenceLength(uint8_t b) {
    if (b < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only lead overlong forms of one-byte
    // characters, so the overlong test further down needs no case for length 2.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

} // namespace

std::optional<std::string> FindUtf8Error(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const int length = SequenceLength(lead);
        // Catches a sequence cut off by the end of the text, which also keeps the inner loop
        // within bounds.
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) return Describe(text, i);
        // The mask strips the length marker from the lead byte, leaving 0x0F for length 3. The
        // bytes E2 82 AC thus go from 0x2 to 0x82 to 0x20AC.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return Describe(text, i + static_cast<size_t>(k));
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        // Each byte fits its place here and only the decoded value is wrong, so the lead byte is
        // reported.
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return Describe(text, i);
        i += static_cast<size_t>(length);
    }
    return std::nullopt;
}

} // namespace LocalModels
