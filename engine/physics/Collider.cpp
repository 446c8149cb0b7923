/*
 * Links a collider component to the physics world: enabling adds it, disabling removes it.
 * WorldShape computes a fresh shape from the transform, with the subclass supplying footprint and
 * height through DescribeShape, while HeightRange reads back what the world has stored.
 */
#include "engine/physics/Collider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace umbra {

Collider::~Collider() {
    // Normally the disable moment has taken it out already; this covers teardown paths that skip it.
    if (body_ && Engine::Exists())
        if (auto* world = Engine::Current().FindService<PhysicsWorld>()) world->Remove(this);
}

ColliderShape Collider::WorldShape() const {
    const Transform* transform = GetTransform();
    Vector3 position = transform->Position();
    ColliderShape shape;
    shape.position = {position.x, position.z};
    // Only yaw turns the shape; pitch and roll are ignored, so the footprint stays upright.
    shape.SetYaw(glm::radians(transform->EulerAngles().y));
    shape.trigger = isTrigger;
    Vector3 scale = transform->LossyScale();
    Vector2 extent = DescribeShape(scale, shape);
    // Replaces the vertical extent only; the footprint from DescribeShape stays. center.y has no
    // effect on this range.
    if (overrideHeight) extent = heightRange * scale.y;
    // A negative y scale swaps the ends: range {0, 2} at scale -1 becomes {0, -2}, so the bottom
    // is 2 below the object.
    shape.bottom = position.y + std::min(extent.x, extent.y);
    shape.top = position.y + std::max(extent.x, extent.y);
    return shape;
}

Vector2 Collider::HeightRange() const {
    if (!Engine::Exists()) return {0, 0};
    const auto* world = Engine::Current().FindService<PhysicsWorld>();
    const ColliderBody* body = world ? world->Find(this) : nullptr;
    // A collider that is not in the world reads as {0, 0}, the same as having no engine or physics
    // service.
    return body ? Vector2{body->shape.bottom, body->shape.top} : Vector2{0, 0};
}

const std::string& Collider::Tag() const {
    return GetGameObject()->Tag();
}

bool Collider::CompareTag(std::string_view tag) const {
    return GetGameObject()->CompareTag(tag);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetGameObject()->GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    Engine::Current().Service<PhysicsWorld>().Add(this);
}

void Collider::OnDisable() {
    Engine::Current().Service<PhysicsWorld>().Remove(this);
}

} // namespace umbra

using umbra::Collider;
UMBRA_COMPONENT(Collider) {
    r.Base<umbra::Behaviour>()
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("overrideHeight", &Collider::overrideHeight)
        .Field("heightRange", &Collider::heightRange);
}
