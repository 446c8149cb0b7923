/*
 * Both hooks go through Hold, which passes the stored world rotation to SetRotation to be solved
 * against the parent's current rotation.
 */
#include "engine/core/WorldRotationLock.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace umbra {

UMBRA_COMPONENT(WorldRotationLock) {
    r.Base<Behaviour>().Field("rotation", &WorldRotationLock::rotation);
}

void WorldRotationLock::OnEnable() { Hold(); }

void WorldRotationLock::LateUpdate() { Hold(); }

void WorldRotationLock::Hold() { GetTransform()->SetRotation(rotation); }

} // namespace umbra
