/*
 * Wall and Ground both build on Placed, which creates, tags and positions the object, and return
 * the collider so that a test can adjust it further.
 */
#pragma once
// Small level builders for the physics tests.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/GroundCollider.h"
#include "engine/physics/SphereCollider.h"

#include <string>

namespace umbra::test {

inline GameObject* Placed(const std::string& name, Vector3 position, float yaw = 0,
                          std::string tag = "Untagged") {
    GameObject* object = GameObject::Create(name);
    object->SetTag(std::move(tag));
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetEulerAngles({0, yaw, 0});
    return object;
}

/// A box standing on the ground: its base at y = 0, `size.y` tall.
inline BoxCollider* Wall(const std::string& name, Vector3 groundPoint, Vector3 size, std::string tag = "Obs",
                         float yaw = 0) {
    auto* box = Placed(name, groundPoint, yaw, std::move(tag))->AddComponent<BoxCollider>();
    box->size = size;
    // A box extends equally to both sides of its centre, so the centre is raised by half the
    // height: a size.y of 2 puts it at 1 and the box spans 0 to 2 above groundPoint.
    box->center = {0, size.y / 2, 0};
    return box;
}

inline GroundCollider* Ground(float height = 0) {
    return Placed("Plane", {0, height, 0})->AddComponent<GroundCollider>();
}

} // namespace umbra::test
