#pragma once
// A planned route over the navigation mesh: its corners from start to end, on the ground plane.
#include "engine/core/Math.h"

#include <vector>

namespace umbra {

enum class NavMeshPathStatus {
    PathComplete, // the route reaches the target
    PathPartial,  // the target cannot be reached; the route ends at the nearest reachable point
    PathInvalid,  // no route: no mesh, or start or target too far from it
};

class NavMeshPath {
public:
    /// The route's corners, start first; callers may adjust them in place.
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    /// Forgets the route.
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

} // namespace umbra
