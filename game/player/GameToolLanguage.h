#pragma once
// Every on-screen text, by its numeric id in the language table, in the current language.
#include <cstdint>
#include <string>

namespace GameTool {

/// The text shown when an id has no row in the language table.
inline constexpr const char* MissingLanguageText = "please check the config!!!";

/// The text of languageID in the current language; empty for a language the table has no column for.
std::string ToLangeuage(int32_t languageID);

} // namespace GameTool
