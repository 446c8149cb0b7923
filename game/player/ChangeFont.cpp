/*
 * Registers the component with no fields beyond those of Behaviour.
 */
#include "game/player/ChangeFont.h"

#include "engine/core/ComponentRegistry.h"

UMBRA_COMPONENT(ChangeFont) { r.Base<umbra::Behaviour>(); }
