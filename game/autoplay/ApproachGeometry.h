#pragma once
// Ground-plane geometry of sneaking up on a guard: what a guard's cone covers, which side of it is its
// back, and where to stand to strike it from there. Everything is on y = 0; obstacles are left out, so
// a point counts as seen even where a wall would hide it (the player errs on the side of caution).
#include "engine/core/Math.h"

#include <vector>

namespace umbra::game {

struct GuardSight {
    Vector3 position{0, 0, 0};
    Vector3 forward{0, 0, 1}; // need not be flat or of unit length
    float angle = 0;          // full width of the cone, degrees; 360 or more sees all round
    float reach = 0;
};

/// Whether the point lies in the guard's cone and reach, the way the guard's own sight test measures it.
bool CouldSee(const GuardSight& guard, const Vector3& point);
/// Whether a striker at the point stands behind the guard as a shield counts it (the guard faces away).
bool IsBehind(const Vector3& guard, const Vector3& forward, const Vector3& point);
/// Places to stand to strike the guard from its back, `distance` from it, best first: straight behind,
/// then 45 degrees to either side, then 80 degrees, the side nearer to `from` before the other.
std::vector<Vector3> BackApproaches(const Vector3& guard, const Vector3& forward, float distance,
                                    const Vector3& from);
/// Whether walking the route (corners in order) would take the walker through any of the cones, looked
/// at every `step` along it and at every corner after the first (where the walker stands already).
bool RouteSeen(const std::vector<Vector3>& corners, const std::vector<GuardSight>& guards, float step);
/// Length of a route on the ground.
float RouteLength(const std::vector<Vector3>& corners);

} // namespace umbra::game
