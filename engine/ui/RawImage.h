#pragma once
// A texture in a rectangle through a rectangle of texture coordinates (x, y from the lower left, in
// fractions of the texture), for pictures that are not sprites: a rendered view, a scrolling pattern.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace umbra {

class RawImage : public Graphic {
public:
    void PopulateMesh(UIMesh& mesh) override;
    Texture* MainTexture() override { return texture.get(); }
    Vector2 TextureFraction() const override { return {std::abs(uvRect.width), std::abs(uvRect.height)}; }

    std::shared_ptr<Texture> texture;
    /// Coordinates beyond 0 to 1 repeat the texture.
    Rect uvRect{0, 0, 1, 1};
};

} // namespace umbra
