/*
 * Enabling and disabling send the physics world the same notice without arguments, so it says
 * neither which body changed nor whether it came or went.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace umbra {

void Rigidbody::OnEnable() {
    Engine::Current().Service<PhysicsWorld>().RigidbodiesChanged();
}

void Rigidbody::OnDisable() {
    Engine::Current().Service<PhysicsWorld>().RigidbodiesChanged();
}

} // namespace umbra

using umbra::Rigidbody;
UMBRA_COMPONENT(Rigidbody) {
    r.Base<umbra::Behaviour>().Field("isKinematic", &Rigidbody::isKinematic);
}
