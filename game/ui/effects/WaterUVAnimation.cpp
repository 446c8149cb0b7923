/*
 * Advances a horizontal texture offset while isMove is set. Awake must find a mesh renderer first,
 * or the component disables itself.
 */
#include "game/ui/effects/WaterUVAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

UMBRA_COMPONENT(WaterUVAnimation) {
    r.Base<umbra::Behaviour>().Field("speed", &WaterUVAnimation::speed).Field("isMove", &WaterUVAnimation::isMove);
}

void WaterUVAnimation::Awake() {
    MeshRenderer = GetComponent<umbra::MeshRenderer>();
    if (!MeshRenderer) {
        umbra::log::Error("WaterUVAnimation on '" + GetGameObject()->Name() + "' has no mesh renderer to scroll");
        SetEnabled(false);
        return;
    }
    // Called before SharedMaterial is read, so that material is the renderer's own one.
    MeshRenderer->GetMaterial();
    material = MeshRenderer->SharedMaterial();
}

void WaterUVAnimation::Update() {
    if (!isMove || !material) return;
    uvOff += umbra::Time::DeltaTime() * speed;
    // Starts over after one texture width, so the offset does not keep growing.
    if (uvOff > 1) uvOff = 0;
    material->SetTextureOffset(umbra::Material::MainTexture, {uvOff, 0});
}
