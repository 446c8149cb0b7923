/*
 * Ties a renderer's place in the RenderWorld to its enabled state: enabling registers it, and
 * disabling or destruction unregisters it when world_ is set.
 */
#include "engine/render/Renderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace umbra {

Renderer::~Renderer() {
    if (world_) world_->Unregister(*this);
}

Vector3 Renderer::SortPosition() const {
    return GetTransform()->Position();
}

void Renderer::OnEnable() {
    Engine::Current().Service<RenderWorld>().Register(*this);
    // The subclass hook runs after registration here and after unregistration in OnDisable.
    OnRendererEnabled();
}

void Renderer::OnDisable() {
    if (world_) world_->Unregister(*this);
    OnRendererDisabled();
}

UMBRA_COMPONENT(Renderer) {
    r.Base<Behaviour>().Field("sortingOrder", &Renderer::sortingOrder);
}

} // namespace umbra
