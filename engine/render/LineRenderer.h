#pragma once
// Draws a polyline as a strip of constant world width that always faces the camera.
#include "engine/render/Renderer.h"

#include <vector>

namespace umbra {

class LineRenderer : public Renderer {
public:
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    int PositionCount() const { return static_cast<int>(positions.size()); }

    void Draw(DrawContext& context) override;
    Vector3 SortPosition() const override;

    /// Points of the line: world positions, or local to the object when useWorldSpace is false.
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float width = 0.1f;
    Color color;
};

} // namespace umbra
