#pragma once
// The view helpers of the game's tool namespace: child lookup by path, world-to-interface projection and
// colours from hexadecimal text.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <string_view>

namespace GameTool {

/// The component T of the object at child path n ("Panel/btnStart") below transform; nullptr when there
/// is no such object or it has no such component.
template <class T>
T* FindObj(const umbra::Transform* transform, std::string_view n) {
    umbra::Transform* found = transform ? transform->Find(n) : nullptr;
    return found ? found->GetComponent<T>() : nullptr;
}

/// Where a world position appears on the interface, as a local point of uiParent: projected through the
/// main scene camera, then seen through the interface camera. (0, 0) without a main camera (logged).
umbra::Vector2 WorldToUI(const umbra::Vector3& woldPos, const umbra::RectTransform* uiParent);

/// The colour of eight hexadecimal digits "RRGGBBAA" (no "#"); opaque white, with the error logged, for
/// text that is shorter or holds other characters.
umbra::Color HexToColor(std::string_view hex);

} // namespace GameTool
