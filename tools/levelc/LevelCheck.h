#pragma once
// Proves a parsed level playable: its navigation mesh builds, and every spawn point and every tutorial
// waypoint can be reached from the start point over it. (Marks stand on floor cells by the format, and
// a floor cell's centre keeps more than the agent's clearance from its neighbours.)
#include "tools/levelc/LevelGeometry.h"

#include <vector>

namespace levelc {

std::vector<Problem> CheckLevel(const LevelMap& map, const std::vector<Obstacle>& obstacles,
                                const std::string& file);

} // namespace levelc
