/*
 * Registers the hand-set sizes as component fields and folds them into a hash, which
 * LayoutRebuilder compares to notice that one was edited.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/ComponentRegistry.h"

namespace umbra {

size_t LayoutElement::LayoutInputHash() const {
    size_t hash = 0;
    // Each value the size getters return must be folded here, or a change to it alone would not
    // cause a new layout.
    for (float value : {minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight})
        FoldLayoutInput(hash, value);
    FoldLayoutInput(hash, ignoreLayout);
    return hash;
}

UMBRA_COMPONENT(LayoutElement) {
    r.Base<UIBehaviour>()
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

} // namespace umbra
