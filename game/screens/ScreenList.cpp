/*
 * Copies an item template into a list and sets its placement, for ShowEntry to find the item on it
 * and store it.
 */
#include "game/screens/ScreenList.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/frame/GameConfig.h"

umbra::GameObject* ScreenList::MakeEntry(const umbra::GameObject* original, umbra::Transform* parent,
                                         const std::string& name) {
    if (!original || !parent) {
        umbra::log::Error("No list entry '" + std::string(GameConfig::UIItemPath) + name + "'" +
                          (parent ? "" : " (the list has no Content)") + "; the entry is left out");
        // ShowEntry appends nothing on nullptr, so a later call for the same index tries again.
        return nullptr;
    }
    umbra::GameObject* copy = umbra::Engine::Current().Instantiate(original, parent);
    umbra::Transform* transform = copy->GetTransform();
    // Position, rotation and scale are set outright, so the template's own placement does not
    // carry over.
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalRotation(umbra::Quaternion(1, 0, 0, 0));
    transform->SetLocalScale({1, 1, 1});
    return copy;
}
