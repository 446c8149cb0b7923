#pragma once
// What a collision moment reports about the other party. The world drives every body from its
// transform and resolves no contacts between solid colliders, so the engine raises no collision
// moments; the type exists so that behaviours can declare those hooks.
#include "engine/core/Object.h"

namespace umbra {

class Collider;

struct Collision {
    Ref<Collider> collider;
};

} // namespace umbra
