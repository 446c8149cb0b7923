/*
 * Finds the first active and enabled mask on an object, the one that clips its children, and
 * registers the two mask components.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace umbra {

RectMask2D* RectMask2D::ActiveOn(const GameObject& object) {
    for (RectMask2D* mask : object.GetComponents<RectMask2D>())
        if (mask->IsActiveAndEnabled()) return mask;
    return nullptr;
}

UMBRA_COMPONENT(RectMask2D) { r.Base<UIBehaviour>(); }

UMBRA_COMPONENT(Mask) { r.Base<RectMask2D>().Field("showMaskGraphic", &Mask::showMaskGraphic); }

} // namespace umbra
