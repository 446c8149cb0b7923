/*
 * Describes a box as one footprint rectangle plus a vertical extent.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"

namespace umbra {

Vector2 BoxCollider::DescribeShape(const Vector3& scale, ColliderShape& shape) const {
    Vector3 offset = center * scale;
    // The absolute value keeps half sides positive under mirroring: size 2 at scale -3 gives 3.
    Vector3 half = glm::abs(size * scale) * 0.5f;
    shape.AddBox({offset.x, offset.z}, {half.x, half.z});
    return {offset.y - half.y, offset.y + half.y};
}

} // namespace umbra

using umbra::BoxCollider;
UMBRA_COMPONENT(BoxCollider) {
    r.Base<umbra::Collider>().Field("size", &BoxCollider::size);
}
