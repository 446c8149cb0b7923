/*
 * Reduces a capsule to footprint pieces and a vertical extent: one circle when upright, a box with
 * a circle at each end when lying down.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace umbra {

Vector2 CapsuleCollider::DescribeShape(const Vector3& scale, ColliderShape& shape) const {
    Vector3 offset = center * scale;
    Vector3 magnitude = glm::abs(scale);
    Vector2 middle{offset.x, offset.z};
    int along = static_cast<int>(direction);
    // The other two axes, wrapping round: Z (2) gives 0 and 1.
    int across1 = (along + 1) % 3, across2 = (along + 2) % 3;
    float r = std::abs(radius) * std::max(magnitude[across1], magnitude[across2]);
    // Never less than r, so a radius of 0.5 with height 0.6 gives 0.5, not 0.3.
    float halfLength = std::max(std::abs(height) * magnitude[along] * 0.5f, r);
    if (direction == CapsuleDirection::Y) {
        shape.AddCircle(middle, r);
        return {offset.y - halfLength, offset.y + halfLength};
    }
    // Lying down: the straight part between the cap centres, then the caps.
    float reach = halfLength - r;
    Vector2 axis = direction == CapsuleDirection::X ? Vector2{1, 0} : Vector2{0, 1};
    if (reach > 0) {
        // Along X with radius 0.5 and height 3 at scale 1, reach is 1: the box's half sides are
        // {1, 0.5} and the circles sit at -1 and 1.
        shape.AddBox(middle, axis * reach + Vector2{axis.y, axis.x} * r);
        shape.AddCircle(middle - axis * reach, r);
        shape.AddCircle(middle + axis * reach, r);
    } else {
        shape.AddCircle(middle, r);
    }
    return {offset.y - r, offset.y + r};
}

} // namespace umbra

using umbra::CapsuleCollider;
UMBRA_COMPONENT(CapsuleCollider) {
    r.Base<umbra::Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}
