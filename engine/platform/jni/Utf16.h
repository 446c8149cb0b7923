#pragma once
// Java strings are UTF-16 and the game's are UTF-8. JNI's own "UTF" functions speak a modified UTF-8
// (two three-byte sequences for a character outside the basic plane, two bytes for NUL), so the bridge
// converts itself and hands Java whole code units.
#include <string>
#include <string_view>

namespace umbra {

/// The text as UTF-16; a malformed UTF-8 sequence becomes one U+FFFD, so text from a file or a player
/// always reaches Java.
std::u16string Utf16FromUtf8(std::string_view text);
/// The text as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

} // namespace umbra
