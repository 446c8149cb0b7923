#pragma once
// Which side of a guard its shield covers: the half in front of it. The assassin's strike is turned from
// that half; the built-in player walks round to the other.
#include "engine/core/Math.h"

/// Whether a striker at the point stands behind the guard (exactly beside it counts as behind), so that
/// the guard's shield does not cover it. Heights are left out.
bool IsBehind(const umbra::Vector3& guard, const umbra::Vector3& forward, const umbra::Vector3& point);
