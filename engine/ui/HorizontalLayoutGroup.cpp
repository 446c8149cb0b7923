/*
 * Registers the horizontal group, which adds no fields to its base.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace umbra {

UMBRA_COMPONENT(HorizontalLayoutGroup) { r.Base<HorizontalOrVerticalLayoutGroup>(); }

} // namespace umbra
