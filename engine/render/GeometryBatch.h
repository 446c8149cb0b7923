#pragma once
// Collects projected triangles and hands them to SDL_RenderGeometry, one call per run of triangles
// sharing a texture. SDL interpolates texture coordinates linearly on the screen and accepts them only
// within [0, 1], so textured triangles are cut where a repeated texture wraps and subdivided where
// perspective would bend the mapping; triangles are clipped at the camera's near plane.
#include "engine/core/Math.h"

#include <SDL.h>

#include <array>
#include <vector>

namespace umbra {

/// A vertex in clip space (after the view-projection matrix) with its texture coordinate and colour.
struct ClipVertex {
    glm::vec4 position{0, 0, 0, 1};
    Vector2 uv{0, 0};
    glm::vec4 color{1, 1, 1, 1};
};

class GeometryBatch {
public:
    /// Starts a frame on a target of width × height pixels; nearW is the nearest visible clip depth.
    void Begin(SDL_Renderer* renderer, int width, int height, float nearW);
    /// Adds one triangle; with no texture its colours are drawn flat.
    void Triangle(SDL_Texture* texture, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);
    /// Adds a quad a-b-c-d as the triangles (a, b, c) and (a, c, d).
    void Quad(SDL_Texture* texture, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
              const ClipVertex& d);
    /// Draws what is collected.
    void Flush();

    /// Whether a convex shape with these clip-space corners lies wholly beyond one side of the picture,
    /// so that none of it can show.
    static bool OffPicture(const glm::vec4* corners, int count);
    /// Pixel position on the target (origin top left) of a clip-space point in front of the camera.
    Vector2 ToPixels(const glm::vec4& clip) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// SDL_RenderGeometry calls since Begin.
    int DrawCalls() const { return drawCalls_; }
    /// Triangles handed to SDL since Begin.
    int TrianglesDrawn() const { return trianglesDrawn_; }

private:
    struct Polygon {
        std::array<ClipVertex, 12> v;
        int count = 0;
    };
    /// A vertex with its pixel position, worked out once however many of a subdivision's pieces share it.
    struct Placed {
        ClipVertex v;
        Vector2 pixel;
    };
    Placed Place(const ClipVertex& v) const { return {v, ToPixels(v.position)}; }
    void Emit(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);
    void Emit(const Placed& a, const Placed& b, const Placed& c);
    void EmitCorrected(const Placed& a, const Placed& b, const Placed& c, int depth);
    void Slice(const Polygon& polygon, int axis);
    void EmitPiece(Polygon polygon);
    void Switch(SDL_Texture* texture);
    SDL_Vertex ToSdl(const ClipVertex& v, const Vector2& pixel) const;

    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    float nearW_ = 0;
    SDL_Texture* texture_ = nullptr;
    int drawCalls_ = 0;
    int trianglesDrawn_ = 0;
    bool reportedFailure_ = false;
    std::vector<SDL_Vertex> vertices_;
};

} // namespace umbra
