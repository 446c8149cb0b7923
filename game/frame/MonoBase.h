#pragma once
// Common base of the game's scene behaviours. The engine's behaviour already offers the sixteen moments
// as overridable hooks with empty bodies, so this base adds nothing but the name the game code uses.
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

class MonoBase : public umbra::Behaviour {
protected:
    MonoBase() = default;
};
