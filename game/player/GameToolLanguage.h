#pragma once
// Every on-screen text, by its numeric id in the language table, in the current language.
#include <cstdint>
#include <string>
#include <string_view>

namespace GameTool {

/// The text shown when an id has no row in the language table.
inline constexpr const char* MissingLanguageText = "please check the config!!!";

/// The text of languageID in the current language; empty for a language the table has no column for.
std::string ToLangeuage(int32_t languageID);
/// text with every placeholder (a language text's "X" or "XXX") replaced by value.
std::string ReplaceAll(std::string text, std::string_view placeholder, const std::string& value);

} // namespace GameTool
