/*
 * Both lookups resolve the weak collider reference once and then ask the live collider, yielding
 * nullptr when it resolves to none.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace umbra {

GameObject* RaycastHit::GetGameObject() const {
    Collider* c = collider.Get();
    return c ? c->GetGameObject() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? c->GetTransform() : nullptr;
}

} // namespace umbra
