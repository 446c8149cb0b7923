#pragma once
// What walls and crates stop: a guard's sight of the assassin, the assassin's strike, a patrol's probe
// and a knock-back all look along a line for the first obstacle, and only for obstacles.
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

/// The first collider tagged as an obstacle that a level ray from `origin` along `direction` meets within
/// `length` (those spanning the ray's height; trigger volumes and other tags are passed through).
bool FirstObstacle(const umbra::Vector3& origin, const umbra::Vector3& direction, float length,
                   umbra::RaycastHit& hit);
/// Whether an obstacle lies on the straight segment from `from` to `to`; two equal points have nothing
/// between them.
bool ObstacleBetween(const umbra::Vector3& from, const umbra::Vector3& to);
