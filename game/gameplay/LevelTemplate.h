#pragma once
// Turns a sound level map into the level template the game instantiates: the ground, the obstacles
// tagged "Obs", the spawn and start points, the corners of the play area, the trigger boxes, the
// tutorial's route and figures, and the grid record of how the level was laid out.
#include "game/gameplay/LevelGeometry.h"

#include <nlohmann/json.hpp>

namespace levelmap {

nlohmann::json LevelTemplate(const LevelMap& map, const std::vector<Obstacle>& obstacles);

/// The corners of the play area: the smallest and largest (x, z) of the floor cells.
CellBox PlayArea(const LevelMap& map);

} // namespace levelmap
