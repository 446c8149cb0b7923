#pragma once
// Proves a parsed level playable: its navigation mesh builds; every spawn point, every tutorial waypoint
// and every trigger box can be reached from the start point over it (so a guard, who starts on a spawn
// point, can walk into every box); and the map gives its table row what the row needs. (Marks stand on
// floor cells by the format, and a floor cell's centre keeps more than the agent's clearance from its
// neighbours.)
#include "game/gameplay/LevelGeometry.h"
#include "game/tables/LevelDataModule.h"

#include <cstdint>
#include <vector>

namespace levelmap {

std::vector<Problem> CheckLevel(const LevelMap& map, const std::vector<Obstacle>& obstacles,
                                const std::string& file);

/// What a level's table row asks of its map.
struct RowNeeds {
    int32_t id = 0;
    int64_t guards = 0; // the sum of the row's guard counts
    /// The type number of each guard in the order they take the spawn points, as far as a made level
    /// places guards by their type (the first MaxKnownTypes); the checks do not read it.
    std::vector<int32_t> spawnTypes;
    static constexpr size_t MaxKnownTypes = 64;
};

RowNeeds NeedsOf(const LevelDataItem& row);

/// The row's guards each need a spawn point of their own, and only the first level, which spawns none,
/// carries the tutorial.
std::vector<Problem> CheckAgainstRow(const LevelMap& map, const RowNeeds& row, const std::string& file);

} // namespace levelmap
