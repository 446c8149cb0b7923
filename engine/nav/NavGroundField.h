#pragma once
// Lays a level's flat ground straight into a Recast compact heightfield: one open span per covered cell
// at the height of y = 0, joined to the covered cells beside it. This is the field Recast's voxeliser and
// compactor make of the same rectangles, at a small part of their cost (each cell was clipped against
// two triangles and then searched for neighbours).
#include "engine/nav/NavMeshBuildInput.h"

struct rcCompactHeightfield;

namespace umbra {

/// The voxel grid a mesh is built on: its world bounds (x, y, z), cells along x and z, cell sizes.
struct NavGrid {
    float bmin[3];
    float bmax[3];
    int width = 0;
    int height = 0;
    float cellSize = 0;
    float cellHeight = 0;
};

/// Fills chf with the ground. heightCells is the agent's height in cells: spans with less room above
/// them would not be joined, as in Recast. Returns false when Recast cannot allocate the field.
bool LayFlatGround(const std::vector<NavGroundRect>& grounds, const NavGrid& grid, int heightCells,
                   int climbCells, rcCompactHeightfield& chf);

} // namespace umbra
