/*
 * Tests a point against a guard's cone, reach first, then width.
 */
#include "game/gameplay/GuardSight.h"

#include <glm/geometric.hpp>

bool InSightCone(const GuardSight& sight, const umbra::Vector3& point) {
    const umbra::Vector3 offset = umbra::math::Flat(point) - umbra::math::Flat(sight.position);
    if (glm::length(offset) > sight.reach) return false;
    if (sight.angle >= AllRoundSight) return true;
    // The angle is measured from the middle, hence doubled: at width 90, 44 degrees off is seen,
    // 45 is not.
    return 2 * umbra::math::Angle(offset, umbra::math::Flat(sight.forward)) < sight.angle;
}
