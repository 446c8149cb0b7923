#pragma once
// Whether a wall or crate stands between two points: what hides the assassin from a guard and what keeps
// a strike from reaching a guard.
#include "engine/core/Math.h"

/// Whether a collider tagged as an obstacle lies on the straight segment from `from` to `to`, as a level
/// ray from `from` meets colliders (those spanning its height); two equal points have nothing between them.
bool ObstacleBetween(const umbra::Vector3& from, const umbra::Vector3& to);
