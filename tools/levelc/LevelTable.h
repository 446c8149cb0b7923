#pragma once
// The level table as the level compiler reads it from its CSV source: which map each row names and what
// that row asks of it, with the line each row was written on.
#include "game/gameplay/LevelCheck.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace levelc {

struct LevelRow {
    int line = 0;
    std::string prefab;
    levelmap::RowNeeds needs;
};

struct LevelTable {
    std::string file;
    std::vector<LevelRow> rows;
    std::vector<levelmap::Problem> problems; // a table that cannot be read as a level table

    /// What the row naming this map asks of it; nothing for a map no row names.
    std::optional<levelmap::RowNeeds> NeedsOf(const std::string& map) const;
    /// A problem for each row whose map is not among these names.
    std::vector<levelmap::Problem> RowsWithoutMap(const std::set<std::string>& maps) const;
};

LevelTable ReadLevelTable(const std::filesystem::path& csv);

} // namespace levelc
