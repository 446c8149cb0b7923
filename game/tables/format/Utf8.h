#pragma once
// Strict UTF-8 validation shared by the table reader and the table compiler.
#include <optional>
#include <string>
#include <string_view>

namespace LocalModels {

/// Describes the first malformed sequence of the text (overlong forms, surrogates and code points above
/// U+10FFFF count as malformed), or nothing when the text is valid UTF-8.
std::optional<std::string> FindUtf8Error(std::string_view text);

} // namespace LocalModels
