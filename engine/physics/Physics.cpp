/*
 * Each call looks up the current engine's PhysicsWorld afresh and forwards to it, so nothing is
 * cached here and an engine must be current whenever a behaviour casts.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace umbra {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      QueryTriggers triggers, std::string_view onlyTag) {
    return Engine::Current().Service<PhysicsWorld>().Raycast(origin, direction, maxDistance, hit, triggers,
                                                             onlyTag);
}

void Physics::RaycastFan(const Vector3& origin, std::span<const Vector3> directions, float maxDistance,
                         std::span<float> distances, QueryTriggers triggers, std::string_view onlyTag) {
    // The spans own nothing: results land in the caller's array, which needs one float per
    // direction, say 30 for 30 rays.
    Engine::Current().Service<PhysicsWorld>().RaycastFan(origin, directions, maxDistance, distances, triggers,
                                                         onlyTag);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers,
                      std::string_view onlyTag) {
    // The world takes maxDistance before hit; here it comes after, because only trailing
    // parameters can have defaults.
    return Engine::Current().Service<PhysicsWorld>().Raycast(ray, maxDistance, hit, triggers, onlyTag);
}

void Physics::SyncTransforms() {
    Engine::Current().Service<PhysicsWorld>().SyncTransforms();
}

} // namespace umbra
