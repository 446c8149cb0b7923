#pragma once
// Marks an object that came from the pool, with the pool name it was last spawned under.
#include "engine/core/Math.h"
#include "game/frame/MonoBase.h"

#include <string>

class PoolItem : public MonoBase {
public:
    std::string key;
    /// True while the object waits in its pool; guards against a second despawn.
    bool idle = false;
    /// The facing a fresh copy of its template has, which every later spawn restores.
    umbra::Quaternion templateRotation = glm::identity<umbra::Quaternion>();
};
