#pragma once
// The ground as a collider: the horizontal plane at the object's height (plus center.y), which the
// camera's touch ray meets where nothing stands in front of it. Horizontal rays and trigger volumes
// never meet it. A size with both sides positive bounds it to that rectangle (local x and z, turned
// and scaled with the object); otherwise it is unbounded.
#include "engine/physics/Collider.h"

namespace umbra {

class GroundCollider : public Collider {
public:
    Vector2 size{0, 0};

protected:
    Vector2 DescribeShape(const Vector3& scale, ColliderShape& shape) const override;
};

} // namespace umbra
