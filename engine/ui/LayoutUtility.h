#pragma once
// The sizes a rectangle asks for, combined over the layout elements on its object: a LayoutElement's
// own values win where it sets them, otherwise the largest value any other element reports (a text
// counts with the size of its words); an element nobody describes asks for nothing (0).
namespace umbra {

class RectTransform;

struct LayoutSizes {
    float min, preferred, flexible;
};

namespace LayoutUtility {

/// All three sizes along an axis (0 horizontal, 1 vertical) at once.
LayoutSizes GetSizes(const RectTransform& rect, int axis);

/// Smallest size along an axis.
float GetMinSize(const RectTransform& rect, int axis);
/// Size it would like, never below the minimum.
float GetPreferredSize(const RectTransform& rect, int axis);
/// Share of left-over space it takes.
float GetFlexibleSize(const RectTransform& rect, int axis);

} // namespace LayoutUtility
} // namespace umbra
