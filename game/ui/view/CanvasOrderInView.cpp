/*
 * Gives a nested canvas its own sorting order, computed from the view's canvas at start and, if
 * IsSetOrder allows, at each enabling.
 */
#include "game/ui/view/CanvasOrderInView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

UMBRA_COMPONENT(CanvasOrderInView) { r.Base<OrderInView>(); }

void CanvasOrderInView::Start() {
    nowCanvas = GetComponent<umbra::Canvas>();
    // Lets the canvas sort by its own order instead of its parent's.
    if (umbra::Canvas* own = nowCanvas.Get()) own->overrideSorting = true;
    ApplyOrder();
}

void CanvasOrderInView::OnEnable() {
    nowCanvas = GetComponent<umbra::Canvas>();
    if (IsSetOrder) ApplyOrder();
}

void CanvasOrderInView::ApplyOrder() {
    umbra::Canvas* own = nowCanvas.Get();
    if (!own) {
        umbra::log::Error("CanvasOrderInView on '" + GetGameObject()->Name() + "' has no canvas of its own");
        return;
    }
    own->sortingOrder = TargetOrder();
}
