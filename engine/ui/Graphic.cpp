/*
 * Finds the canvas a graphic belongs to and decides whether a screen point hits it. Both walk up
 * the parents, but GetCanvas stops at the nearest active canvas, while Raycast passes nested
 * canvases and goes on to the root one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace umbra {

Canvas* Graphic::GetCanvas() const {
    for (Transform* t = GetTransform(); t; t = t->Parent())
        if (Canvas* canvas = t->GetGameObject()->GetComponent<Canvas>(); canvas && canvas->IsActiveAndEnabled())
            return canvas;
    return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!raycastTarget || !IsActiveAndEnabled()) return false;
    if (!RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint, eventCamera))
        return false;
    // Masks clip their children only, so the walk starts at the parent.
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
        auto* rect = dynamic_cast<RectTransform*>(t);
        if (rect && RectMask2D::ActiveOn(*t->GetGameObject()) &&
            !RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint, eventCamera))
            return false;
        // Tested after the mask, so a mask on the root canvas's own object still clips, while
        // masks above it do not count.
        if (Canvas* canvas = t->GetGameObject()->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) break;
    }
    return true;
}

UMBRA_COMPONENT(Graphic) {
    r.Base<UIBehaviour>().Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace umbra
