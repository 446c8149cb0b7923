/*
 * Describes the sphere as one circle in the XZ plane and returns its lowest and highest y, with
 * scale applied.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace umbra {

Vector2 SphereCollider::DescribeShape(const Vector3& scale, ColliderShape& shape) const {
    Vector3 offset = center * scale;
    Vector3 magnitude = glm::abs(scale);
    // Absolute values keep mirrored scale from giving a negative radius: 0.5 under scale (1, -3,
    // 2) becomes 1.5.
    float r = std::abs(radius) * std::max({magnitude.x, magnitude.y, magnitude.z});
    shape.AddCircle({offset.x, offset.z}, r);
    return {offset.y - r, offset.y + r};
}

} // namespace umbra

using umbra::SphereCollider;
UMBRA_COMPONENT(SphereCollider) {
    r.Base<umbra::Collider>().Field("radius", &SphereCollider::radius);
}
