#pragma once
// A sprite in a rectangle: stretched over it (simple), with its borders kept at their size and the
// middle stretched (sliced), or only a part of it shown by a fill amount (filled), for bars and
// countdown rings. Without a sprite it is a plain coloured rectangle.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string_view>

namespace umbra {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    /// Where a fill starts. Horizontal: left, right. Vertical: bottom, top. Radial 90: the corner
    /// bottom left, top left, top right, bottom right. Radial 180 and 360: the side bottom, left, top,
    /// right.
    enum Origin { OriginA = 0, OriginB = 1, OriginC = 2, OriginD = 3 };

    /// Loads the sprite of a resource path ("Texture/UI/picIcon"); none when absent.
    void SetSprite(std::string_view resourcePath);
    /// Sizes the rectangle to the sprite's size in canvas units (100 pixels per unit is one unit each).
    void SetNativeSize();

    void PopulateMesh(UIMesh& mesh) override;
    Texture* MainTexture() override;
    Vector2 TextureFraction() const override;

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    /// Keeps the sprite's proportions in simple and filled images, fitted inside the rectangle.
    bool preserveAspect = false;
    /// Whether a sliced image draws its middle.
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    /// Shown part, 0 to 1.
    float fillAmount = 1;
    bool fillClockwise = true;

private:
    struct Area {
        Vector2 low, high;     // in the rectangle's local space
        Vector2 uvLow, uvHigh; // texture coordinates of the lower left and upper right corners
    };
    Area DrawnArea() const;
    void PopulateSliced(UIMesh& mesh, const Area& area) const;
    void PopulateFilled(UIMesh& mesh, const Area& area) const;
};

} // namespace umbra
