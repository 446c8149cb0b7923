#pragma once
// What the physics world keeps for one collider: the shape it last took in and the Box2D body built
// from it (none for ground planes, which only the 3D ray test meets).
#include "engine/physics/ColliderShape.h"

class b2Body;

namespace umbra {

class Collider;

struct ColliderBody {
    Collider* collider = nullptr;
    b2Body* body = nullptr;
    ColliderShape shape;
    bool built = false;
    bool moving = false;
    size_t slot = 0; // its place in the world's list
};

} // namespace umbra
