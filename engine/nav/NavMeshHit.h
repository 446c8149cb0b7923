#pragma once
// The answer of a point query on the navigation mesh (closest edge, nearest position).
#include "engine/core/Math.h"

namespace umbra {

struct NavMeshHit {
    /// The point found, on the ground plane.
    Vector3 position{0, 0, 0};
    /// For an edge: the direction from the edge into the walkable area, unit length.
    Vector3 normal{0, 0, 0};
    /// Distance from the query point to position.
    float distance = 0;
    bool hit = false;
};

} // namespace umbra
