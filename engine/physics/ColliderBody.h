#pragma once
// What the physics world keeps for one collider: the shape it last took in, the Box2D body built from
// it (none for ground planes, which only the 3D ray test meets) and the body's place in the ray tree of
// its tag.
#include "engine/core/Transform.h"
#include "engine/physics/ColliderShape.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class b2Body;

namespace umbra {

class Collider;
struct TagTree;

struct ColliderBody final : TransformWatcher {
    Collider* collider = nullptr;
    b2Body* body = nullptr;
    ColliderShape shape;
    std::string tag;
    TagTree* tagTree = nullptr;
    std::array<int32_t, ColliderShape::MaxPieces> tagProxies{};
    bool built = false;
    bool moving = false;
    // Moved by its transform since it was built: it then meets triggers like a body with a rigidbody.
    bool moved = false;
    // Waiting in the world's list of bodies whose transform changed since they were last taken in.
    bool queued = false;
    std::vector<ColliderBody*>* movedList = nullptr;
    size_t slot = 0; // its place in the world's list

    void OnWorldPlacementChanged(Transform&) override {
        if (queued || !built) return;
        queued = true;
        movedList->push_back(this);
    }
};

} // namespace umbra
