#pragma once
// The difficulty figures drawn as a PNG: one panel per figure, a bar per level, reward levels in gold.
#include "tools/difficulty/DifficultyTally.h"

#include <filesystem>
#include <string>

namespace umbra::difficulty {

/// Draws the chart with the font file given; false, with the reason in `problem`, when it cannot be
/// drawn or saved.
bool WriteChart(const std::vector<LevelFigures>& levels, const std::string& subtitle,
                const std::filesystem::path& font, const std::filesystem::path& png, std::string& problem);

} // namespace umbra::difficulty
