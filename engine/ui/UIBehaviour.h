#pragma once
// Base of the behaviours of interface elements: they hear when their rectangle, or a child's, changes
// size, so layouts can react without polling.
#include "engine/core/Behaviour.h"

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
    /// The rectangle transform of this element; nullptr when its object has a plain transform.
    RectTransform* GetRectTransform() const;
};

} // namespace umbra
