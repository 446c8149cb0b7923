/*
 * Converts text between UTF-8 and UTF-16. Towards UTF-16, a loop has one code point decoded at a
 * time through an index that the decoder itself moves on, then writes it as one unit or a
 * surrogate pair. The way back joins each pair into its code point before encoding it. No state is
 * kept between calls.
 */
#include "engine/platform/jni/Utf16.h"

#include "engine/core/Utf8.h"

namespace umbra {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one code point at text[at] and advances past it; a malformed sequence consumes only its lead
// byte (and the continuation bytes that fit it), so the decoder resynchronises on the next lead.
char32_t DecodeOne(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int length = 0;
    char32_t point = 0;
    // The lowest code point that needs this many bytes. A smaller result is an overlong form: C0
    // 80 decodes to 0, below 0x80, and is refused.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1, point = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, point = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, point = lead & 0x07, smallest = 0x10000;
    } else {
        // The lead byte is already consumed, so the caller's loop moves on even here.
        return kReplacement;
    }
    for (int i = 0; i < length; ++i) {
        // The byte that does not fit stays unread: E2 41 gives U+FFFD, then 'A'.
        if (at >= text.size() || !IsContinuation(static_cast<unsigned char>(text[at]))) return kReplacement;
        point = (point << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    if (point < smallest || surrogate || point > 0x10FFFF) return kReplacement;
    return point;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const char32_t point = DecodeOne(text, at);
        if (point < 0x10000) {
            out += static_cast<char16_t>(point);
        } else {
            // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D, its low ten bits
            // 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
            AppendUtf8(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[++at]) - 0xDC00), out);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // Consumes one unit only, so whatever follows an unpaired high surrogate is still
            // converted by itself.
            AppendUtf8(kReplacement, out);
        } else {
            AppendUtf8(unit, out);
        }
    }
    return out;
}

} // namespace umbra
