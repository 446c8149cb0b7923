#pragma once
// Marks an object (and the colliders on it and its descendants) as moving. Moving colliders follow their
// transforms each fixed step and take part in trigger contacts with static ones; two static colliders
// never meet, as nothing moves them into each other.
#include "engine/core/Behaviour.h"

namespace umbra {

class Rigidbody : public Behaviour {
public:
    /// Moved by code only, never by forces. The world applies no forces, so every body behaves as
    /// kinematic; the flag is kept so templates can state the intent.
    bool isKinematic = true;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace umbra
