#pragma once
// Ray casts against the running engine's physics world, for behaviours.
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <span>
#include <string_view>

namespace umbra {

class Physics {
public:
    /// The nearest collider a ray from origin along direction meets within maxDistance (see
    /// PhysicsWorld::Raycast: level rays only meet colliders spanning their height, and never one
    /// they start inside). Trigger volumes are passed through unless asked; with onlyTag given, so is
    /// every collider with another tag, at no cost for them (sight and fans ask for "Obs").
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                        QueryTriggers triggers = QueryTriggers::Ignore, std::string_view onlyTag = {});
    /// For each direction, the distance Raycast finds along it, or maxDistance where it finds nothing;
    /// many rays from one origin (a vision fan) cost far less this way than one by one.
    static void RaycastFan(const Vector3& origin, std::span<const Vector3> directions, float maxDistance,
                           std::span<float> distances, QueryTriggers triggers = QueryTriggers::Ignore,
                           std::string_view onlyTag = {});
    /// The nearest hit of a 3D ray (the camera's touch ray) against the extruded shapes and the ground.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        QueryTriggers triggers = QueryTriggers::Ignore, std::string_view onlyTag = {});
    /// Makes queries see collider field and tag changes made since the last fixed step (moved
    /// transforms they see by themselves).
    static void SyncTransforms();
};

} // namespace umbra
