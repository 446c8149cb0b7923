#pragma once
// Levels made from their level number, for play past the last authored level and in place of a level
// whose template is missing or broken. A made level is a map in the authored format, put through the
// same checks; the same number gives the same map on every machine, since the map comes from an integer
// generator and integer arithmetic only.
#include "game/gameplay/LevelCheck.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace levelmap {

/// Variants tried before the plain room, which always passes.
constexpr int MadeVariants = 8;

/// The map text of one variant of a level: rooms stacked along the camera's way, joined by doorways,
/// rows of boxes that turn guards back, crates as cover between them, a spawn point of its own for each
/// guard of the row (placed by the guard's type). The level grows deeper and wider with the number, up to
/// a size past which it stops. Variant MadeVariants is a plain room. The first level's map carries the tutorial.
std::string MakeLevelMap(int32_t number, const RowNeeds& row, int variant);

/// The level template of a made level: the first variant that passes every check (the ones that fail
/// are logged), or the plain room.
nlohmann::json MakeLevelTemplate(int32_t number, const RowNeeds& row);

/// The name a made level's map and template carry.
std::string MadeLevelName(int32_t number);

} // namespace levelmap
