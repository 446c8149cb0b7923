/*
 * Finds an element's rectangle by a checked cast of its transform, and registers the class with
 * Behaviour as base.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace umbra {

RectTransform* UIBehaviour::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

UMBRA_COMPONENT(UIBehaviour) { r.Base<Behaviour>(); }

} // namespace umbra
