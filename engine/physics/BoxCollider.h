#pragma once
// A box turned with its object's yaw: its x and z sides make the footprint, its y side the height.
#include "engine/physics/Collider.h"

namespace umbra {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};

protected:
    Vector2 DescribeShape(const Vector3& scale, ColliderShape& shape) const override;
};

} // namespace umbra
