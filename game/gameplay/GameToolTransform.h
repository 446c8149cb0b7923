#pragma once
// The transform function of the game's tool namespace.
#include "engine/core/Transform.h"

namespace GameTool {

/// Resets a transform within its parent: local position zero, rotation identity, scale one.
inline void InitTrans(umbra::Transform* t) {
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(umbra::Quaternion(1, 0, 0, 0));
    t->SetLocalScale({1, 1, 1});
}

} // namespace GameTool
