/*
 * Applies the view's order plus the offset to the particle systems below this object, at start and
 * at each enabling.
 */
#include "game/ui/view/EffectOrderInView.h"

#include "engine/core/ComponentRegistry.h"

UMBRA_COMPONENT(EffectOrderInView) { r.Base<OrderInView>(); }

const std::vector<umbra::Ref<umbra::ParticleSystem>>& EffectOrderInView::Eft() {
    if (!gathered) {
        // A flag rather than an emptiness test, so a subtree without particles is searched only
        // once; systems added later are not picked up.
        gathered = true;
        for (umbra::ParticleSystem* system : GetGameObject()->GetComponentsInChildren<umbra::ParticleSystem>())
            eft.emplace_back(system);
    }
    return eft;
}

void EffectOrderInView::Start() { ApplyOrder(); }

void EffectOrderInView::OnEnable() { ApplyOrder(); }

void EffectOrderInView::ApplyOrder() {
    int order = TargetOrder();
    for (const umbra::Ref<umbra::ParticleSystem>& system : Eft())
        if (system) system->SetSortingOrder(order);
}
