/*
 * Describes the ground as a plane of one height, bounded by a box only when both sides of size are
 * positive.
 */
#include "engine/physics/GroundCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace umbra {

Vector2 GroundCollider::DescribeShape(const Vector3& scale, ColliderShape& shape) const {
    Vector3 offset = center * scale;
    shape.plane = true;
    // The absolute value keeps half extents positive under mirroring: size 10 at scale -2 gives
    // 10.
    if (size.x > 0 && size.y > 0)
        shape.AddBox({offset.x, offset.z}, glm::abs(Vector2{scale.x, scale.z} * size) * 0.5f);
    return {offset.y, offset.y};
}

} // namespace umbra

using umbra::GroundCollider;
UMBRA_COMPONENT(GroundCollider) {
    r.Base<umbra::Collider>().Field("size", &GroundCollider::size);
}
