#pragma once
// Scrolls the texture of a mesh sideways, for running water.
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/frame/MonoBase.h"

#include <memory>

class WaterUVAnimation : public MonoBase {
public:
    /// Texture widths per second.
    float speed = 1;
    float uvOff = 0;
    /// The renderer's own material, so other meshes sharing the template's material stay still.
    std::shared_ptr<umbra::Material> material;
    umbra::Ref<umbra::MeshRenderer> MeshRenderer;
    bool isMove = false;

    void Awake() override;
    void Update() override;
};
