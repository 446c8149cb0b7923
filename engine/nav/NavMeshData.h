#pragma once
// A built navigation mesh (one Detour tile) with the settings it was built with. Move-only.
#include "engine/nav/NavMeshBuildSettings.h"

#include <memory>

class dtNavMesh;

namespace umbra {

class NavMeshData {
public:
    NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, int polygonCount);

    dtNavMesh* Mesh() const { return mesh_.get(); }
    const NavMeshBuildSettings& Settings() const { return settings_; }
    /// Number of walkable polygons, for statistics and tests.
    int PolygonCount() const { return polygonCount_; }

private:
    struct Free {
        void operator()(dtNavMesh* mesh) const;
    };
    std::unique_ptr<dtNavMesh, Free> mesh_;
    NavMeshBuildSettings settings_;
    int polygonCount_ = 0;
};

} // namespace umbra
