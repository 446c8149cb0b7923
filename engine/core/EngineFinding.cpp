/*
 * Looks through the live objects for the first active one that matches, either by plain name at
 * any depth or, when the text holds a slash, by a root's name and a path below it.
 */
#include "engine/core/Engine.h"

namespace umbra {

GameObject* Engine::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    ForEachLiveObject([&](GameObject* object) {
        if (found || !object->ActiveInHierarchy() || object->IsDestroying()) return;
        if (slash == std::string_view::npos) {
            if (object->Name() == nameOrPath) found = object;
        } else if (!object->GetTransform()->Parent() && object->Name() == first) {
            // For "Level/Door/Handle" the root must be named "Level", and its transform searches
            // for "Door/Handle".
            Transform* t = object->GetTransform()->Find(nameOrPath.substr(slash + 1));
            if (t && t->GetGameObject()->ActiveInHierarchy()) found = t->GetGameObject();
        }
    });
    return found;
}

} // namespace umbra
