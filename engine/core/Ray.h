#pragma once
// A half-line in world space, as the camera makes one through a screen point.
#include "engine/core/Math.h"

namespace umbra {

struct Ray {
    Vector3 origin{0, 0, 0};
    /// Need not be normalised; ray casts measure distances along its unit direction.
    Vector3 direction{0, 0, 1};

    /// The point at a distance along the unit direction.
    Vector3 GetPoint(float distance) const { return origin + glm::normalize(direction) * distance; }
};

} // namespace umbra
