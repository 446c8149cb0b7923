#pragma once
// The solid parts of a level: runs of wall and crate cells merged into as few boxes as the map allows
// (fewer colliders to sync, fewer footprints to cut from the navigation mesh), and the navigation
// build input made from them.
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "game/gameplay/LevelMap.h"

#include <vector>

namespace levelmap {

struct Obstacle {
    Tile tile = Tile::Wall;
    CellBox cells;
};

/// How tall each kind of obstacle stands. Both reach a little below the ground, so that rays cast at
/// ground height (sight, strikes, vision fans) meet them as surely as rays at body height.
struct ObstacleHeight {
    float bottom;
    float top;
};
ObstacleHeight HeightOf(Tile tile);

std::vector<Obstacle> MergeObstacles(const LevelMap& map);

/// The ground (the whole map) and the obstacles' footprints.
umbra::NavMeshBuildInput NavigationInput(const LevelMap& map, const std::vector<Obstacle>& obstacles);

/// The settings every level's mesh is built with, here and in the game.
umbra::NavMeshBuildSettings LevelNavigationSettings();

} // namespace levelmap
