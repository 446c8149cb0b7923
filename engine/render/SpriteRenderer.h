#pragma once
// Draws a sprite as a quad in the object's local XY plane: upright as placed, or lying on the ground
// when the object is turned by Euler (90, yaw, 0).
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string_view>

namespace umbra {

class SpriteRenderer : public Renderer {
public:
    /// Shows the picture of a resource path ("Texture/Hero/Walk1"); none when it cannot be found.
    void SetSprite(std::string_view resourcePath);
    void SetSprite(std::shared_ptr<Sprite> newSprite) { sprite = std::move(newSprite); }
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetColor(const Color& tint) { color = tint; }
    const Color& GetColor() const { return color; }

    void Draw(DrawContext& context) override;
    void PrepareRaster(const DrawContext& context) override;

    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;

private:
    /// The quad's corners in clip space.
    void ProjectCorners(const DrawContext& context, glm::vec4 (&corners)[4]) const;
    /// The size in pixels the whole picture is drawn at, of which the sprite shows a part.
    Vector2 PictureSizeDrawn(const DrawContext& context, const glm::vec4 (&corners)[4]) const;
};

} // namespace umbra
