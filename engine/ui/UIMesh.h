#pragma once
// Triangles of one interface graphic in its rectangle's local space, with texture coordinates in SDL's
// convention (v runs down the texture) and colours.
#include "engine/core/Math.h"

#include <vector>

namespace umbra {

struct UIVertex {
    Vector2 position{0, 0};
    Vector2 uv{0, 0};
    Color color{};
};

class UIMesh {
public:
    void Clear() { vertices_.clear(); }
    void Triangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
        vertices_.push_back(a);
        vertices_.push_back(b);
        vertices_.push_back(c);
    }
    /// An axis-aligned rectangle of positions mapped onto a rectangle of texture coordinates; uvLow is
    /// the texture coordinate of the lower left corner.
    void Rectangle(const Vector2& low, const Vector2& high, const Vector2& uvLow, const Vector2& uvHigh,
                   const Color& color) {
        UIVertex a{low, uvLow, color}, b{{low.x, high.y}, {uvLow.x, uvHigh.y}, color};
        UIVertex c{high, uvHigh, color}, d{{high.x, low.y}, {uvHigh.x, uvLow.y}, color};
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    /// Every three vertices make a triangle.
    const std::vector<UIVertex>& Vertices() const { return vertices_; }

private:
    std::vector<UIVertex> vertices_;
};

} // namespace umbra
