#pragma once
// Queries on the current level's navigation mesh (the one NavigationWorld holds).
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace umbra {

class NavMesh {
public:
    /// Plans a route from one point to another; true for a complete or partial route, whose corners
    /// (on y = 0) are then in path. On false the path is empty and PathInvalid.
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    /// Finds the mesh boundary nearest to a point (taken onto the mesh first): its point, the normal
    /// pointing into the walkable area and the distance. False when there is no mesh near the point.
    static bool FindClosestEdge(const Vector3& position, NavMeshHit& hit);
    /// Finds the nearest point of the mesh within maxDistance of a point.
    static bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance);
};

} // namespace umbra
