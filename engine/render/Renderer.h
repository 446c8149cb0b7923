#pragma once
// Base of everything the world renderer draws. A renderer takes part while it is active and enabled
// in a live scene; the world draws lower sorting orders first and, within one order, far before near.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/GeometryBatch.h"

#include <cstdint>
#include <vector>

namespace umbra {

class RenderWorld;

/// What a renderer needs to put its triangles on the screen.
struct DrawContext {
    GeometryBatch& batch;
    SDL_Renderer* renderer;
    Matrix4 viewProjection;
    /// The projection's horizontal and vertical scale: a world length s at any depth spans
    /// (s × projectionScale) in clip units, which is how camera-facing quads keep their size.
    Vector2 projectionScale;
    /// Reusable room for a renderer's projected vertices, so drawing allocates nothing per frame.
    std::vector<ClipVertex>& scratch;

    /// Clip-space position of a point given by a model-view-projection matrix.
    static glm::vec4 Project(const Matrix4& modelViewProjection, const Vector3& point) {
        return modelViewProjection * glm::vec4(point, 1.0f);
    }
};

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }

    /// Appends this renderer's triangles.
    virtual void Draw(DrawContext& context) = 0;
    /// Starts rasterising, on a worker, the picture this renderer would draw with the context, so that
    /// Draw finds it made.
    virtual void PrepareRaster(const DrawContext& /*context*/) {}
    /// The point whose camera depth orders this renderer among others of its sorting order.
    virtual Vector3 SortPosition() const;
    /// Advances anything that moves on its own (particles), once per frame.
    virtual void Advance(float /*deltaTime*/) {}

    void OnEnable() final;
    void OnDisable() final;

    int sortingOrder = 0;

protected:
    /// Called when the renderer starts and stops taking part, for subclasses that react to that.
    virtual void OnRendererEnabled() {}
    virtual void OnRendererDisabled() {}

private:
    friend class RenderWorld;
    RenderWorld* world_ = nullptr;
    size_t slot_ = 0;
    uint64_t serial_ = 0; // order of enabling, the last tie-break of sorting
};

} // namespace umbra
