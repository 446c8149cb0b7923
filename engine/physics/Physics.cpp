#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace umbra {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      QueryTriggers triggers) {
    return Engine::Current().Service<PhysicsWorld>().Raycast(origin, direction, maxDistance, hit, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, QueryTriggers triggers) {
    return Engine::Current().Service<PhysicsWorld>().Raycast(ray, maxDistance, hit, triggers);
}

void Physics::SyncTransforms() {
    Engine::Current().Service<PhysicsWorld>().SyncTransforms();
}

} // namespace umbra
