#pragma once
// Draws the mesh of the object's mesh filter with a material: vertex colours times the material's
// colour, texture coordinates moved by its texture offset and tiling.
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace umbra {

class MeshRenderer : public Renderer {
public:
    /// The material as shared with other renderers; changing it changes them all.
    const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material: copied from the shared one the first time it is asked for, so
    /// changes to it touch no other renderer.
    Material& GetMaterial();

    void Draw(DrawContext& context) override;
    Vector3 SortPosition() const override;

    std::shared_ptr<Material> sharedMaterial;

private:
    bool ownsMaterial_ = false;
};

} // namespace umbra
