/*
 * Plans a path over the navigation mesh and leaves the walking to tweens. No state is kept here:
 * the caller holds the corners that planning fills and passes them back with the walker's position
 * to pick the next leg or test for the end.
 */
#include "game/gameplay/NavRoute.h"

#include "engine/nav/NavMesh.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GroundArrival.h"

namespace NavRoute {

namespace {

// The first corner is where the walker stands and the last two frame the target: only the bends between
// are pushed away from walls, so the body never grazes them.
void KeepBendsOffEdges(std::vector<umbra::Vector3>& corners, float clearance) {
    // Four corners move only index 1, three or fewer none; writing i + 2 avoids the unsigned wrap
    // of size() - 2 on an empty path.
    for (size_t i = 1; i + 2 < corners.size(); ++i) {
        umbra::NavMeshHit edge;
        if (umbra::NavMesh::FindClosestEdge(corners[i], edge) && edge.distance < clearance)
            corners[i] = edge.position + edge.normal * clearance;
    }
}

} // namespace

void Plan(const umbra::Vector3& from, const umbra::Vector3& to, float clearance, float height,
          umbra::NavMeshPath& path) {
    umbra::NavMesh::CalculatePath(from, to, path);
    KeepBendsOffEdges(path.corners, clearance);
    // Runs last because a pushed bend takes its y from the mesh edge.
    for (umbra::Vector3& corner : path.corners)
        corner.y = height;
}

std::optional<umbra::Vector3> LegTarget(const std::vector<umbra::Vector3>& corners,
                                        const umbra::Vector3& position) {
    if (corners.empty()) return std::nullopt;
    if (!umbra::math::Approximately(corners[0], position)) return corners[0];
    if (corners.size() < 2) return std::nullopt;
    return corners[1];
}

void WalkLeg(umbra::Transform* walker, const umbra::Vector3& target, float turnSpeed, float moveSpeed,
             std::function<void()> arrived) {
    umbra::Tweens::LookAt(walker, target, turnSpeed).SetSpeedBased();
    // Arrival hangs on the move alone, so an unfinished turn does not delay it.
    umbra::Tweens::Move(walker, target, moveSpeed)
        .SetSpeedBased()
        .SetEase(umbra::Ease::Linear)
        .OnComplete(std::move(arrived));
}

bool AtEnd(const std::vector<umbra::Vector3>& corners, const umbra::Vector3& groundPosition) {
    // A route without corners never counts as reached, and back() needs one.
    if (corners.empty()) return false;
    return ArrivedOnGround(corners.back(), groundPosition);
}

} // namespace NavRoute
