#pragma once
// A guard's cone of sight on the ground plane. The guard tests the assassin against it and then looks for
// a wall in between; the built-in player tests places against it alone, to keep out of view.
#include "engine/core/Math.h"

/// A cone at least this wide sees all round.
inline constexpr float AllRoundSight = 360.0f;

struct GuardSight {
    umbra::Vector3 position{0, 0, 0};
    umbra::Vector3 forward{0, 0, 1}; // need not be flat or of unit length
    float angle = 0;                 // full width of the cone, degrees
    float reach = 0;
};

/// Whether the point lies within the cone's reach and width, heights left out and walls not considered.
/// A point on the guard itself counts as straight ahead.
bool InSightCone(const GuardSight& sight, const umbra::Vector3& point);
