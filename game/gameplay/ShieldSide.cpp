/*
 * Tells back from front by the sign of a dot product, heights flattened.
 */
#include "game/gameplay/ShieldSide.h"

#include <glm/geometric.hpp>

bool IsBehind(const umbra::Vector3& guard, const umbra::Vector3& forward, const umbra::Vector3& point) {
    return glm::dot(umbra::math::Flat(guard) - umbra::math::Flat(point), umbra::math::Flat(forward)) >= 0;
}
