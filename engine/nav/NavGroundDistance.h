#pragma once
// Recast's erosion and distance field for a ground laid by LayFlatGround (at most one span a cell): the
// same chamfer distances and blur, walked over the cell grid by index. Recast's general versions look
// every neighbour up through its column and were two thirds of a level's build.
struct rcCompactHeightfield;

namespace umbra {

/// Takes every span nearer than radiusCells to the border or an obstacle out of the walkable area,
/// as rcErodeWalkableArea does.
void ErodeFlatGround(int radiusCells, rcCompactHeightfield& chf);

/// Fills chf.dist and chf.maxDistance for the watershed regions, as rcBuildDistanceField does; false
/// when Recast cannot allocate the field.
bool BuildFlatDistanceField(rcCompactHeightfield& chf);

} // namespace umbra
