/*
 * Resizes a rectangle, one axis at a time, to the minimum or preferred size that LayoutUtility
 * reports for it, as that axis's fit mode selects; LateUpdate hands the component to
 * LayoutRebuilder.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace umbra {

void ContentSizeFitter::SetLayout(int axis) {
    RectTransform* rect = GetRectTransform();
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (!rect || fit == FitMode::Unconstrained) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                         : LayoutUtility::GetPreferredSize(*rect, axis);
    auto rectAxis = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    Rect current = rect->GetRect();
    // The comparison is exact and skips the setter when the size already matches, since setting a
    // rectangle also updates those below it.
    if ((axis == 0 ? current.width : current.height) != size) rect->SetSizeWithCurrentAnchors(rectAxis, size);
}

void ContentSizeFitter::LateUpdate() {
    LayoutRebuilder::RebuildFromController(*this);
}

// Both modes are folded in; a new field that affects SetLayout belongs here too.
size_t ContentSizeFitter::LayoutInputHash() const {
    size_t hash = 0;
    FoldLayoutInput(hash, horizontalFit);
    FoldLayoutInput(hash, verticalFit);
    return hash;
}

UMBRA_COMPONENT(ContentSizeFitter) {
    r.Base<UIBehaviour>()
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

} // namespace umbra
