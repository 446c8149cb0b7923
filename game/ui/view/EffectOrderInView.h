#pragma once
// Particle effects inside a view, drawn at a fixed offset above the view's canvas.
#include "engine/render/ParticleSystem.h"
#include "game/ui/view/OrderInView.h"

#include <vector>

class EffectOrderInView : public OrderInView {
public:
    /// The particle systems of this object's active subtree, gathered on first use.
    const std::vector<umbra::Ref<umbra::ParticleSystem>>& Eft();

    void Start() override;
    void OnEnable() override;

private:
    void ApplyOrder();

    std::vector<umbra::Ref<umbra::ParticleSystem>> eft;
    bool gathered = false;
};
