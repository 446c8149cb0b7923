#pragma once
// When a walker counts as arrived: on the ground plane, within a few centimetres of where it was going.
// Guards' arrival watchers and the assassin's and the tutorial character's walks all end by it.
#include "engine/core/Math.h"

#include <glm/geometric.hpp>

/// How near on the ground a walker must be to its target to have arrived.
inline constexpr float ArrivalDistance = 0.05f;

/// Whether a walker at `position` has arrived at `target`, heights left out. Inline, as every guard's
/// watcher asks it every frame.
inline bool ArrivedOnGround(const umbra::Vector3& target, const umbra::Vector3& position) {
    return glm::length(umbra::math::Flat(target) - umbra::math::Flat(position)) <= ArrivalDistance;
}
