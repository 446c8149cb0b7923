#pragma once
// Writing one Unicode code point as UTF-8, for code that builds text from code points (glyph pairs,
// strings coming from UTF-16).
#include <string>

namespace umbra {

/// Appends the code point's UTF-8 bytes; the caller passes a valid code point.
void AppendUtf8(char32_t point, std::string& out);

} // namespace umbra
