#include "engine/ui/LayoutUtility.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace umbra::LayoutUtility {
namespace {

/// What a label asks for by itself: its width unwrapped, and its height wrapped at the width it got.
float TextPreferred(const RectTransform& rect, int axis) {
    float size = 0;
    for (Text* text : rect.GetGameObject()->GetComponents<Text>())
        if (text->IsActiveAndEnabled()) size = std::max(size, axis == 0 ? text->PreferredWidth() : text->PreferredHeight());
    return size;
}

template <class Read>
float Combined(const RectTransform& rect, Read read, float intrinsic = 0) {
    float fromOthers = intrinsic;
    float fromOverride = -1;
    for (ILayoutElement* element : rect.GetGameObject()->GetComponents<ILayoutElement>()) {
        auto* behaviour = dynamic_cast<Behaviour*>(element);
        if (behaviour && !behaviour->IsActiveAndEnabled()) continue;
        float value = read(*element);
        if (value < 0) continue;
        if (dynamic_cast<LayoutElement*>(element))
            fromOverride = std::max(fromOverride, value);
        else
            fromOthers = std::max(fromOthers, value);
    }
    return fromOverride >= 0 ? fromOverride : fromOthers;
}

} // namespace

float GetMinSize(const RectTransform& rect, int axis) {
    return Combined(rect, [axis](const ILayoutElement& e) { return e.MinSize(axis); });
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred =
        Combined(rect, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); }, TextPreferred(rect, axis));
    return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return Combined(rect, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); });
}

} // namespace umbra::LayoutUtility
