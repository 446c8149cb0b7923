#pragma once
// A capsule along one local axis, seen by the world as its upright extrusion: standing (y) it is a
// circle footprint as tall as the capsule; lying (x or z) it is a stadium footprint one diameter tall.
#include "engine/physics/Collider.h"

namespace umbra {

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    /// End to end, caps included; never less than the diameter.
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

protected:
    Vector2 DescribeShape(const Vector3& scale, ColliderShape& shape) const override;
};

} // namespace umbra
