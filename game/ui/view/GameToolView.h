#pragma once
// The view helpers of the game's tool namespace: child lookup by path, world-to-interface projection and
// colours from hexadecimal text.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/tween/TweenBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace GameTool {

/// The component T of the object at child path n ("Panel/btnStart") below transform; nullptr when there
/// is no such object or it has no such component.
template <class T>
T* FindObj(const umbra::Transform* transform, std::string_view n) {
    umbra::Transform* found = transform ? transform->Find(n) : nullptr;
    return found ? found->GetComponent<T>() : nullptr;
}

/// Every animation of tran and its active descendants in that group, in the order found.
std::vector<Tween::TweenBase*> GetTweenByGroup(const umbra::Transform* tran, int groupId);

/// The elements of t in that group, in their order.
template <class T>
std::vector<T*> GetTweenByGroup(const std::vector<T*>& t, int groupId) {
    std::vector<T*> found;
    for (T* tween : t)
        if (tween && tween->TriggerGroup == groupId) found.push_back(tween);
    return found;
}

/// The first animation T on t itself (descendants are not searched) in that group; nullptr when none.
template <class T>
T* GetTweenByGroup(const umbra::Transform* t, int groupId) {
    if (!t) return nullptr;
    for (T* tween : t->GetGameObject()->GetComponents<T>())
        if (tween->TriggerGroup == groupId) return tween;
    return nullptr;
}

/// Where a world position appears on the interface, as a local point of uiParent: projected through the
/// main scene camera, then seen through the interface camera. (0, 0) without a main camera (logged).
umbra::Vector2 WorldToUI(const umbra::Vector3& woldPos, const umbra::RectTransform* uiParent);

/// The colour of eight hexadecimal digits "RRGGBBAA" (no "#"); opaque white, with the error logged, for
/// text that is shorter or holds other characters.
umbra::Color HexToColor(std::string_view hex);

} // namespace GameTool
