/*
 * Computes the sorting order that nested canvases and effects of a view take.
 */
#include "game/ui/view/OrderInView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

UMBRA_COMPONENT(OrderInView) {
    r.Base<umbra::Behaviour>()
        .Field("canvas", &OrderInView::canvas)
        .Field("orderInView", &OrderInView::orderInView)
        .Field("IsSetOrder", &OrderInView::IsSetOrder);
}

int OrderInView::TargetOrder() const {
    // Read afresh on each call: a view at 100 with offset 5 gives 105, and 155 once the view moves
    // to 150.
    if (umbra::Canvas* base = canvas.Get()) return base->sortingOrder + orderInView;
    umbra::log::Error("OrderInView on '" + GetGameObject()->Name() + "' has no view canvas; only its offset is applied");
    return orderInView;
}
