#pragma once
// Parsing JSON from files the engine does not control (templates, scenes, settings) with its nesting
// bounded: copying or walking a parsed value recurses once per level, so a file nested thousands of levels
// deep would exhaust the stack long after the parser accepted it.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace umbra {

/// The deepest nesting of arrays and objects a file may have; the packaged files stay far below it.
inline constexpr int kMaxJsonDepth = 128;

/// The nesting depth of JSON text: how many arrays and objects are open at once at the most. Brackets
/// inside strings do not count; the text need not be valid JSON.
int JsonNestingDepth(std::string_view text);

/// Parses text as JSON; nothing, with the reason in problem, when it is no JSON or nests deeper than
/// kMaxJsonDepth.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& problem);

} // namespace umbra
