#pragma once
// Base of the behaviours of interface elements: they hear when their rectangle, or a child's, changes
// size, so layouts can react without polling.
#include "engine/core/Behaviour.h"

#include <cstddef>
#include <functional>

namespace umbra {

class RectTransform;

class UIBehaviour : public Behaviour {
public:
    /// The own rectangle changed size or pivot.
    virtual void OnRectTransformDimensionsChange() {}
    /// A child's rectangle changed size or pivot. A reaction that resizes children again must converge
    /// (set each size once), or it will be told again.
    virtual void OnChildRectTransformDimensionsChange(RectTransform& /*child*/) {}
    /// A rectangle child was added to or removed from this object.
    virtual void OnTransformChildrenChanged() {}
    /// A digest of the settings that shape what this element asks of a layout or how it places children
    /// (sizes, spacing, a label's text); a layout is laid out again when one in its tree changes. 0: none.
    virtual size_t LayoutInputHash() const { return 0; }
    /// The rectangle transform of this element; nullptr when its object has a plain transform.
    RectTransform* GetRectTransform() const;
};

/// Folds one setting into a running LayoutInputHash.
template <class T> void FoldLayoutInput(size_t& hash, const T& value) {
    hash ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}

} // namespace umbra
