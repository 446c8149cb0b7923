/*
 * Turns a list of points into quads that face the screen. Draw projects the points into the
 * scratch buffer lent by the context, then emits one quad per pair of neighbours. ScreenNormal
 * supplies the sideways direction at each point and works in pixels, so the target's shape does
 * not skew the angles.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace umbra {

Vector3 LineRenderer::SortPosition() const {
    // The mean below divides by the number of points, so an empty line takes the base class
    // position.
    if (positions.empty()) return Renderer::SortPosition();
    Vector3 sum(0);
    for (const Vector3& p : positions)
        sum += p;
    Vector3 centre = sum / static_cast<float>(positions.size());
    return useWorldSpace ? centre : GetTransform()->TransformPoint(centre);
}

namespace {

Vector2 Direction(Vector2 from, Vector2 to) {
    Vector2 d = to - from;
    float length = glm::length(d);
    // Nearly coincident points give zero, which adds nothing to the sum in ScreenNormal.
    return length > 1e-6f ? d / length : Vector2(0);
}

// Direction across the line on the screen at point i, averaged over the segments that meet there.
Vector2 ScreenNormal(const std::vector<ClipVertex>& points, size_t i, const GeometryBatch& batch) {
    Vector2 here = batch.ToPixels(points[i].position);
    Vector2 along(0);
    if (i > 0) along += Direction(batch.ToPixels(points[i - 1].position), here);
    if (i + 1 < points.size()) along += Direction(here, batch.ToPixels(points[i + 1].position));
    along = Direction(Vector2(0), along);
    // A quarter turn: (1, 0) becomes (0, 1). Coincident points, or a line that doubles straight
    // back, leave no direction, so a fixed one stands in.
    return along == Vector2(0) ? Vector2(0, 1) : Vector2(-along.y, along.x);
}

} // namespace

void LineRenderer::Draw(DrawContext& context) {
    if (positions.size() < 2 || width <= 0) return;
    Matrix4 mvp = useWorldSpace ? context.viewProjection
                                : context.viewProjection * GetTransform()->LocalToWorldMatrix();
    glm::vec4 tint(color.r, color.g, color.b, color.a);
    std::vector<ClipVertex>& points = context.scratch;
    points.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        points[i] = {DrawContext::Project(mvp, positions[i]), {0, 0}, tint};

    // Offsets are worked out in pixels and turned back into clip units; the depth cancels, so the
    // width stays the same in world units wherever the point lies.
    float halfWidth = width * 0.5f;
    auto side = [&](size_t i, float sign) {
        ClipVertex v = points[i];
        if (v.position.w <= 0) return v;
        Vector2 n = ScreenNormal(points, i, context.batch) * sign;
        float aspect = static_cast<float>(context.batch.Height()) / static_cast<float>(context.batch.Width());
        // The vertical scale times height / width (0.5625 at 1280 by 720) makes equal offsets
        // equally long in pixels on both axes.
        v.position.x += n.x * halfWidth * context.projectionScale.y * aspect;
        // Subtracted because pixel y grows downwards and clip y upwards.
        v.position.y -= n.y * halfWidth * context.projectionScale.y;
        return v;
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // One end with w at or below zero drops the whole segment.
        if (points[i].position.w <= 0 || points[i + 1].position.w <= 0) continue;
        // Neighbouring quads use the same two corners at their common point, so the strip has no
        // gaps.
        context.batch.Quad(nullptr, side(i, 1), side(i + 1, 1), side(i + 1, -1), side(i, -1));
    }
}

UMBRA_COMPONENT(LineRenderer) {
    r.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color);
}

} // namespace umbra
