/*
 * Registers the column layout as a component with HorizontalOrVerticalLayoutGroup as its base.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace umbra {

UMBRA_COMPONENT(VerticalLayoutGroup) { r.Base<HorizontalOrVerticalLayoutGroup>(); }

} // namespace umbra
