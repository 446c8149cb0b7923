#pragma once
// A level map's way from text to template, the same for the level compiler, for a map played straight
// from its file and for a level the game makes itself: read it, prove it sound (against its table row
// when there is one), then build the template the game instantiates.
#include "game/gameplay/LevelCheck.h"

#include <nlohmann/json.hpp>

#include <istream>
#include <optional>

namespace levelmap {

struct CompiledLevel {
    nlohmann::json level; // null unless sound
    std::vector<Problem> problems;
    bool Ok() const { return problems.empty(); }
};

CompiledLevel CompileLevel(std::istream& in, const std::string& file, const std::string& name,
                           const std::optional<RowNeeds>& row);

} // namespace levelmap
