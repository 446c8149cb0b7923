#pragma once
// Builds a level's navigation mesh with Recast: the ground is laid out in voxels, obstacle footprints are
// cut out, the walkable area is shrunk by the agent radius and turned into one Detour tile.
#include "engine/nav/NavMeshBuildInput.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"

#include <memory>

namespace umbra {

class NavMeshBuilder {
public:
    /// Builds the mesh; logs the reason and returns nullptr when the input or settings cannot make one.
    static std::unique_ptr<NavMeshData> Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings);
};

} // namespace umbra
