/*
 * Keeps a Detour mesh with its build settings and polygon count, and frees it through Detour's own
 * function.
 */
#include "engine/nav/NavMeshData.h"

#include <recastnavigation/DetourNavMesh.h>

namespace umbra {

NavMeshData::NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings, int polygonCount)
    : mesh_(mesh), settings_(settings), polygonCount_(polygonCount) {}

void NavMeshData::Free::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

} // namespace umbra
