/*
 * Moves shanValue back and forth between its bounds and writes it to the renderer's material while
 * isGolden is set. Awake starts it at the lower bound and finds the renderer, without which Update
 * does nothing.
 */
#include "game/ui/effects/GolderShan.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"

UMBRA_COMPONENT(GolderShan) {
    r.Base<umbra::Behaviour>()
        .Field("shanValueSpeed", &GolderShan::shanValueSpeed)
        .Field("shanValueMin", &GolderShan::shanValueMin)
        .Field("shanValueMax", &GolderShan::shanValueMax)
        .Field("isGolden", &GolderShan::isGolden);
}

void GolderShan::Awake() {
    shanValue = shanValueMin;
    mesh = GetGameObject()->GetComponent<umbra::MeshRenderer>();
    if (!mesh)
        umbra::log::Error("GolderShan on '" + GetGameObject()->Name() + "' has no mesh renderer to shimmer");
}

void GolderShan::Update() {
    if (!isGolden || !mesh) return;
    shanValue += umbra::Time::DeltaTime() * shanValueSpeed;
    if (shanValue > shanValueMax) {
        // Put back on the bound before the speed flips: left at 0.71 with a limit of 0.7, a
        // shorter next frame could still end above it and flip the speed again.
        shanValue = shanValueMax;
        shanValueSpeed = -shanValueSpeed;
    } else if (shanValue < shanValueMin) {
        shanValue = shanValueMin;
        shanValueSpeed = -shanValueSpeed;
    }
    // The renderer's own material, so other coins sharing the template's material keep their glow.
    mesh->GetMaterial().SetFloat(umbra::Material::Brightness, shanValue);
}
