#pragma once
// A walker's route over the navigation mesh: planned clear of the mesh edges at one height and walked leg
// by leg, replanned as often as the walker likes. The assassin and the tutorial character walk this way
// with their own clearance and speeds.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshPath.h"

#include <functional>
#include <optional>
#include <vector>

namespace NavRoute {

/// Plans from `from` to `to` into path; the bends keep `clearance` from the mesh edges and every corner
/// is lifted to `height`. An unreachable target leaves no corners.
void Plan(const umbra::Vector3& from, const umbra::Vector3& to, float clearance, float height,
          umbra::NavMeshPath& path);

/// The corner the next leg leads to: the first, or the second while the walker stands on the first;
/// none when the route leads nowhere further.
std::optional<umbra::Vector3> LegTarget(const std::vector<umbra::Vector3>& corners,
                                        const umbra::Vector3& position);

/// Turns the walker toward target and walks it there at constant speeds; arrived runs when the leg is
/// done. A later leg on the same walker supersedes this one.
void WalkLeg(umbra::Transform* walker, const umbra::Vector3& target, float turnSpeed, float moveSpeed,
             std::function<void()> arrived);

/// Whether a ground position (y 0) has reached the route's last corner.
bool AtEnd(const std::vector<umbra::Vector3>& corners, const umbra::Vector3& groundPosition);

} // namespace NavRoute
