#pragma once
// The entries of a screen's list: made from their item template on first need and kept for the rest of
// the run, so reopening a screen only shows, refills and hides what it already has.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/frame/ResourcesManager.h"

#include <string>
#include <vector>

namespace ScreenList {

/// A copy of an item template under parent, at the parent's origin, unturned and at its own size;
/// nullptr (logged) when there is no template.
umbra::GameObject* MakeEntry(const umbra::GameObject* original, umbra::Transform* parent,
                             const std::string& name);

/// Hides every entry of the list.
template <class Item> void HideAll(const std::vector<umbra::Ref<Item>>& list) {
    for (const umbra::Ref<Item>& entry : list)
        if (Item* item = entry.Get()) item->Show(false);
}

/// Entry index of the list, shown: the existing one, or a new one made from the item template named
/// like Item and appended; nullptr when the template cannot be had.
template <class Item>
Item* ShowEntry(std::vector<umbra::Ref<Item>>& list, size_t index, umbra::Transform* parent) {
    if (index < list.size()) {
        Item* item = list[index].Get();
        if (item) item->Show(true);
        return item;
    }
    Item* original = ResourcesManager::GetView<Item>(false);
    umbra::GameObject* copy =
        MakeEntry(original ? original->GetGameObject() : nullptr, parent, umbra::RegisteredName<Item>());
    Item* item = copy ? copy->GetComponent<Item>() : nullptr;
    if (item) list.emplace_back(item);
    return item;
}

} // namespace ScreenList
