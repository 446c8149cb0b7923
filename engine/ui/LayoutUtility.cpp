/*
 * Answers how large a rectangle wants to be along an axis by merging what its enabled components
 * report. LayoutElement values are collected apart from the rest, so they can replace the others
 * field by field.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace umbra::LayoutUtility {

LayoutSizes GetSizes(const RectTransform& rect, int axis) {
    // One pass over the components: layout runs every frame and each type test costs.
    LayoutSizes others{0, 0, 0};
    // -1 marks a field no LayoutElement has set. Zero is a real setting: a preferred size of 0
    // replaces a label's 120.
    LayoutSizes overrides{-1, -1, -1};
    for (const auto& component : rect.GetGameObject()->Components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
        if (auto* text = dynamic_cast<Text*>(behaviour)) {
            // A label asks for its width unwrapped, and its height wrapped at the width it got.
            others.preferred = std::max(others.preferred, axis == 0 ? text->PreferredWidth() : text->PreferredHeight());
            continue;
        }
        auto* element = dynamic_cast<ILayoutElement*>(behaviour);
        if (!element) continue;
        LayoutSizes& into = dynamic_cast<LayoutElement*>(element) ? overrides : others;
        // The largest report wins within each set. A negative one never does in others, which
        // starts at 0.
        into.min = std::max(into.min, element->MinSize(axis));
        into.preferred = std::max(into.preferred, element->PreferredSize(axis));
        into.flexible = std::max(into.flexible, element->FlexibleSize(axis));
    }
    LayoutSizes sizes{overrides.min >= 0 ? overrides.min : others.min,
                      overrides.preferred >= 0 ? overrides.preferred : others.preferred,
                      overrides.flexible >= 0 ? overrides.flexible : others.flexible};
    // A minimum of 50 with a preferred size of 30 yields 50 for both, so callers can rely on
    // preferred being at least min.
    sizes.preferred = std::max(sizes.min, sizes.preferred);
    return sizes;
}

// Each of these getters makes the full pass, so a caller needing several sizes does better with
// one GetSizes.
float GetMinSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).min; }

float GetPreferredSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).preferred; }

float GetFlexibleSize(const RectTransform& rect, int axis) { return GetSizes(rect, axis).flexible; }

} // namespace umbra::LayoutUtility
