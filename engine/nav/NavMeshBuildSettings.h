#pragma once
// How finely a level's navigation mesh is built and how much clearance it keeps; one set per level.
namespace umbra {

struct NavMeshBuildSettings {
    /// Clearance kept from obstacles and the ground's outer border, world units.
    float agentRadius = 0.5f;
    /// Obstacles whose bottom is at least this high are walked under.
    float agentHeight = 2.0f;
    /// Obstacles no taller than this are stepped over.
    float maxClimb = 0.4f;
    /// Side of a voxel on the ground plane. Boundaries land within about half a cell of the exact
    /// clearance line, so 0.05 keeps path corners within a few centimetres.
    float cellSize = 0.05f;
    /// Largest distance a simplified boundary may stray from the voxel outline, world units.
    float edgeMaxError = 0.04f;
    /// Walkable islands smaller than this area (square world units) are dropped.
    float minIslandArea = 0.05f;
    /// How far from the mesh a query point may lie and still be moved onto it, world units.
    float sampleDistance = 2.0f;
};

} // namespace umbra
