/*
 * Registers SDKMessageHandler as a component type with Behaviour as its base.
 */
#include "game/services/SDKMessageHandler.h"

#include "engine/core/ComponentRegistry.h"

UMBRA_COMPONENT(SDKMessageHandler) {
    r.Base<umbra::Behaviour>();
}
