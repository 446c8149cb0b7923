#pragma once
// The base of every collider: a shape on its object that ray casts meet and that trigger volumes
// report. While the collider is active and enabled it is part of the physics world.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

#include <string>
#include <string_view>

namespace umbra {

class Rigidbody;
struct ColliderBody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    /// Offset of the shape from the object, in the object's local space (scaled with it).
    Vector3 center{0, 0, 0};
    /// A trigger volume reports what enters it and is passed through by ray casts unless asked.
    bool isTrigger = false;
    /// When set, heightRange (bottom, top in the object's local y, scaled with it) replaces the vertical
    /// extent of the shape, so a flat marker can still block rays at body height.
    bool overrideHeight = false;
    Vector2 heightRange{0, 1};

    /// The shape as it stands now in world space (not what the physics world last took in).
    ColliderShape WorldShape() const;
    /// The bottom and top of the shape in world y as the physics world last took them in.
    Vector2 HeightRange() const;

    /// The tag of the collider's object, as ray-cast callers compare it.
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;
    /// The rigidbody on this object or an ancestor, which makes the collider a moving one.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Adds the footprint pieces (collider frame, scaled) and returns the shape's bottom and top in
    /// scaled local y, relative to the object.
    virtual Vector2 DescribeShape(const Vector3& scale, ColliderShape& shape) const = 0;

private:
    friend class PhysicsWorld;
    ColliderBody* body_ = nullptr; // what the physics world keeps for it while it is in the world
};

} // namespace umbra
