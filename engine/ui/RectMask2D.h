#pragma once
// Clips the graphics below it to its rectangle: anything of a child outside the rectangle is not drawn
// and does not catch pointer events.
#include "engine/ui/UIBehaviour.h"

namespace umbra {
class GameObject;
}

namespace umbra {

class RectMask2D : public UIBehaviour {
public:
    /// The mask that clips the children of an object now; nullptr when it has no enabled one.
    static RectMask2D* ActiveOn(const GameObject& object);
};

/// A clipping mask that also decides whether the graphic of its own object shows. Clipping is always
/// to the rectangle, whatever the picture's shape.
class Mask : public RectMask2D {
public:
    bool showMaskGraphic = true;
};

} // namespace umbra
