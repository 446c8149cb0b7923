/*
 * Forwards static mesh queries to the engine's NavigationWorld, looked up afresh on each call;
 * with no engine or no such service, a query resets its output and returns false.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavigationWorld.h"

namespace umbra {
namespace {

// Queries never create the service: without a world there is simply no mesh.
const NavigationWorld* World() {
    return Engine::Exists() ? Engine::Current().FindService<NavigationWorld>() : nullptr;
}

} // namespace

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    if (const NavigationWorld* world = World()) return world->CalculatePath(from, to, path);
    // A path object reused from an earlier query must not keep its old corners when this one
    // fails.
    path.ClearCorners();
    return false;
}

bool NavMesh::FindClosestEdge(const Vector3& position, NavMeshHit& hit) {
    if (const NavigationWorld* world = World()) return world->FindClosestEdge(position, hit);
    // Overwrites the whole hit with defaults, so a reused one carries nothing over.
    hit = NavMeshHit{};
    return false;
}

bool NavMesh::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) {
    if (const NavigationWorld* world = World()) return world->SamplePosition(position, hit, maxDistance);
    hit = NavMeshHit{};
    return false;
}

} // namespace umbra
