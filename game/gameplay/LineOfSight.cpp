/*
 * Both queries end in one physics raycast restricted to the obstacle tag; the segment test merely
 * turns its two points into the unit direction and length that the raycast takes.
 */
#include "game/gameplay/LineOfSight.h"

#include "engine/physics/Physics.h"
#include "game/gameplay/ColliderTags.h"

#include <glm/geometric.hpp>

bool FirstObstacle(const umbra::Vector3& origin, const umbra::Vector3& direction, float length,
                   umbra::RaycastHit& hit) {
    return umbra::Physics::Raycast(origin, direction, length, hit, umbra::QueryTriggers::Ignore,
                                   ColliderTags::Obstacle);
}

bool ObstacleBetween(const umbra::Vector3& from, const umbra::Vector3& to) {
    const umbra::Vector3 along = to - from;
    const float length = glm::length(along);
    // Equal points give no direction, and the division below would be by zero.
    if (length <= 0) return false;
    umbra::RaycastHit hit;
    return FirstObstacle(from, along / length, length, hit);
}
