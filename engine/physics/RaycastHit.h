#pragma once
// What a ray cast met: where, how far along the ray, the surface normal there, and the collider (its
// object, tag and components through it).
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace umbra {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    float distance = 0;
    Vector3 normal{0, 0, 0};
    /// Weak, because callers keep hits across frames; reads as absent once the collider is destroyed.
    Ref<Collider> collider;

    /// The collider's object; nullptr when nothing was hit or the collider is gone.
    GameObject* GetGameObject() const;
    /// The collider's transform; nullptr when nothing was hit or the collider is gone.
    Transform* GetTransform() const;
};

/// Whether a query meets trigger volumes. Sight, strikes and picks pass through them, so ignoring is the
/// default: a trigger box in front of a wall must not hide the wall.
enum class QueryTriggers { Ignore, Collide };

} // namespace umbra
