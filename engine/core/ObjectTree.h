#pragma once
// Walks over an object tree for the engine's activation, scene moves and destruction.
#include "engine/core/Object.h"

#include <vector>

namespace umbra {

class Behaviour;
class GameObject;

/// The tree under root, itself first, depth first in hierarchy order, into out; stack is the caller's, so
/// repeated walks reuse its memory. Handles, not pointers, as hooks run over the list may destroy or
/// re-parent objects.
void SubtreeInto(GameObject* root, std::vector<Ref<GameObject>>& out, std::vector<GameObject*>& stack);

/// The behaviours among the object's components, in their order, into out.
void BehavioursInto(GameObject* object, std::vector<Ref<Behaviour>>& out);

} // namespace umbra
