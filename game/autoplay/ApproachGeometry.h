#pragma once
// Ground-plane geometry of sneaking up on a guard: where to stand to strike it from its back, and whether
// a route passes through a cone. Everything is on y = 0; obstacles are left out, so a point counts as
// seen even where a wall would hide it (the player errs on the side of caution).
#include "engine/core/Math.h"
#include "game/gameplay/GuardSight.h"
#include "game/gameplay/ShieldSide.h"

#include <vector>

namespace umbra::game {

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
