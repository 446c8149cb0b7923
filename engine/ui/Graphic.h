#pragma once
// Base of everything an interface draws: a coloured mesh in its rectangle, optionally textured, drawn
// by the canvas above it in hierarchy order. Graphics have no materials; blending is plain alpha.
#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIMesh.h"

namespace umbra {

class Camera;
class Canvas;
class Texture;

class Graphic : public UIBehaviour {
public:
    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }

    /// Appends the graphic's triangles in the local space of its rectangle.
    virtual void PopulateMesh(UIMesh& mesh) = 0;
    /// The texture the triangles are drawn with; nullptr draws their colours flat.
    virtual Texture* MainTexture() { return nullptr; }
    /// The part of the texture's width and height that spans the rectangle, so a vector picture is
    /// rasterised at the size it shows at.
    virtual Vector2 TextureFraction() const { return {1, 1}; }

    /// The nearest enabled canvas on this object or above it; nullptr outside any canvas.
    Canvas* GetCanvas() const;
    /// Whether a screen point lands on this graphic for pointer events: it is a raycast target, the
    /// point is inside its rectangle and no mask above it clips the point away.
    bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    Color color{1, 1, 1, 1};
    /// Whether pointer events may stop at this graphic.
    bool raycastTarget = true;
};

} // namespace umbra
