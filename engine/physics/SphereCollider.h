#pragma once
// A sphere, seen by the world as the upright cylinder around it: a circle footprint spanning the
// sphere's height. Under uneven scale the radius follows the largest axis.
#include "engine/physics/Collider.h"

namespace umbra {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    Vector2 DescribeShape(const Vector3& scale, ColliderShape& shape) const override;
};

} // namespace umbra
