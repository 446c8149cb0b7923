#pragma once
// What a level's navigation mesh is built from: walkable ground rectangles on the plane y = 0 and the
// footprints of the obstacles standing on them. Plain data, so a level can describe itself without the
// physics module.
#include "engine/core/Math.h"

#include <vector>

namespace umbra {

/// An axis-aligned walkable rectangle of ground on y = 0, from min to max in (x, z).
struct NavGroundRect {
    Vector2 min{0, 0};
    Vector2 max{0, 0};
};

/// An obstacle's height range; it blocks agents unless they can step over it or walk under it.
struct NavHeightRange {
    float bottom = 0;
    float top = 1;
};

/// A box standing on the ground, turned about the vertical axis by yaw degrees.
struct NavObstacleBox {
    Vector2 center{0, 0}; // (x, z)
    Vector2 halfSize{0.5f, 0.5f};
    float yaw = 0;
    NavHeightRange height;
};

/// A round obstacle (a pillar, a barrel) standing on the ground.
struct NavObstacleCircle {
    Vector2 center{0, 0}; // (x, z)
    float radius = 0.5f;
    NavHeightRange height;
};

struct NavMeshBuildInput {
    std::vector<NavGroundRect> grounds;
    std::vector<NavObstacleBox> boxes;
    std::vector<NavObstacleCircle> circles;
};

} // namespace umbra
