#include "engine/render/GeometryBatch.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace umbra {
namespace {

// Subdivide until the affine error of a textured triangle stays below about a pixel, at most this deep.
constexpr int MaximumSubdivision = 6;
constexpr float AllowedAffineErrorPixels = 1.0f;
// Coordinates this close to a whole number count as on it, so tiles do not shed slivers.
constexpr float WrapTolerance = 1e-4f;

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
            a.color + (b.color - a.color) * t};
}

bool InUnitSquare(const Vector2& uv) {
    return uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1;
}

// The picture is where -w <= x <= w and -w <= y <= w in clip space. Every point of a polygon is a blend
// of its corners there, so when all corners lie beyond the same one of these sides, none of it shows,
// whatever side of the camera they are on.
unsigned SidesBeyond(const glm::vec4& p) {
    return (p.x < -p.w ? 1u : 0u) | (p.x > p.w ? 2u : 0u) | (p.y < -p.w ? 4u : 0u) | (p.y > p.w ? 8u : 0u);
}

bool OutsideView(const ClipVertex* corners, int count) {
    unsigned common = ~0u;
    for (int i = 0; i < count && common; ++i)
        common &= SidesBeyond(corners[i].position);
    return common != 0;
}

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Keeps the part of a convex polygon where the signed distance is not negative.
template <class Distance>
void ClipPolygon(const std::array<ClipVertex, 12>& in, int count, std::array<ClipVertex, 12>& out,
                 int& outCount, Distance distance) {
    outCount = 0;
    for (int i = 0; i < count && outCount < static_cast<int>(out.size()) - 1; ++i) {
        const ClipVertex& current = in[i];
        const ClipVertex& next = in[(i + 1) % count];
        float dc = distance(current), dn = distance(next);
        if (dc >= 0) out[outCount++] = current;
        if ((dc >= 0) != (dn >= 0)) out[outCount++] = Lerp(current, next, dc / (dc - dn));
    }
}

} // namespace

bool GeometryBatch::OffPicture(const glm::vec4* corners, int count) {
    unsigned common = ~0u;
    for (int i = 0; i < count && common; ++i)
        common &= SidesBeyond(corners[i]);
    return common != 0;
}

void GeometryBatch::Begin(SDL_Renderer* renderer, int width, int height, float nearW) {
    renderer_ = renderer;
    width_ = width;
    height_ = height;
    nearW_ = nearW;
    texture_ = nullptr;
    drawCalls_ = 0;
    trianglesDrawn_ = 0;
    vertices_.clear();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void GeometryBatch::Quad(SDL_Texture* texture, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                         const ClipVertex& d) {
    Triangle(texture, a, b, c);
    Triangle(texture, a, c, d);
}

// What lies wholly off the picture is dropped before it can be cut, subdivided or break a batch: a
// floor reaching far past the screen would otherwise send hundreds of thousands of unseen triangles.
void GeometryBatch::Triangle(SDL_Texture* texture, const ClipVertex& a, const ClipVertex& b,
                             const ClipVertex& c) {
    const ClipVertex corners[3] = {a, b, c};
    if (OutsideView(corners, 3)) return;
    Switch(texture);
    bool inFront = a.position.w >= nearW_ && b.position.w >= nearW_ && c.position.w >= nearW_;
    bool inUnit = !texture || (InUnitSquare(a.uv) && InUnitSquare(b.uv) && InUnitSquare(c.uv));
    if (inFront && inUnit) {
        if (texture)
            EmitCorrected(Place(a), Place(b), Place(c), 0);
        else
            Emit(a, b, c);
        return;
    }
    Polygon triangle;
    triangle.v[0] = a;
    triangle.v[1] = b;
    triangle.v[2] = c;
    triangle.count = 3;
    Polygon visible;
    ClipPolygon(triangle.v, triangle.count, visible.v, visible.count,
                [this](const ClipVertex& v) { return v.position.w - nearW_; });
    if (visible.count < 3) return;
    if (texture)
        Slice(visible, 0);
    else
        for (int i = 1; i + 1 < visible.count; ++i)
            Emit(visible.v[0], visible.v[i], visible.v[i + 1]);
}

// Cuts a polygon into strips one texture repeat wide along the texture axis (0: u, 1: v); each strip of
// u is then cut along v, and each piece that wraps in neither goes out. Once what is left lies off the
// picture, cutting stops.
void GeometryBatch::Slice(const Polygon& polygon, int axis) {
    const auto next = [this, axis](const Polygon& piece) { axis == 0 ? Slice(piece, 1) : EmitPiece(piece); };
    Polygon rest = polygon;
    while (rest.count >= 3 && !OutsideView(rest.v.data(), rest.count)) {
        float low = rest.v[0].uv[axis], high = low;
        for (int i = 1; i < rest.count; ++i) {
            low = std::min(low, rest.v[i].uv[axis]);
            high = std::max(high, rest.v[i].uv[axis]);
        }
        float cut = std::floor(low + WrapTolerance) + 1;
        if (cut >= high - WrapTolerance) {
            next(rest);
            return;
        }
        Polygon strip;
        ClipPolygon(rest.v, rest.count, strip.v, strip.count,
                    [cut, axis](const ClipVertex& v) { return cut - v.uv[axis]; });
        if (strip.count >= 3) next(strip);
        Polygon remainder;
        ClipPolygon(rest.v, rest.count, remainder.v, remainder.count,
                    [cut, axis](const ClipVertex& v) { return v.uv[axis] - cut; });
        rest = remainder;
    }
}

// A piece within one texture repeat: shifted into [0, 1] and drawn as a fan.
void GeometryBatch::EmitPiece(Polygon polygon) {
    Vector2 centre(0);
    for (int i = 0; i < polygon.count; ++i)
        centre += polygon.v[i].uv;
    Vector2 shift = glm::floor(centre / static_cast<float>(polygon.count));
    for (int i = 0; i < polygon.count; ++i)
        polygon.v[i].uv = glm::clamp(polygon.v[i].uv - shift, Vector2(0), Vector2(1));
    for (int i = 1; i + 1 < polygon.count; ++i)
        EmitCorrected(Place(polygon.v[0]), Place(polygon.v[i]), Place(polygon.v[i + 1]), 0);
}

// Screen-linear texture mapping is off by about (depth spread / depth) × size / 4 pixels; split until
// that is below a pixel.
void GeometryBatch::EmitCorrected(const Placed& a, const Placed& b, const Placed& c, int depth) {
    const ClipVertex corners[3] = {a.v, b.v, c.v};
    if (OutsideView(corners, 3)) return;
    float nearest = std::min({a.v.position.w, b.v.position.w, c.v.position.w});
    float farthest = std::max({a.v.position.w, b.v.position.w, c.v.position.w});
    if (depth < MaximumSubdivision && farthest > nearest) {
        const Vector2 &pa = a.pixel, &pb = b.pixel, &pc = c.pixel;
        float size = std::sqrt(
            std::max({glm::dot(pb - pa, pb - pa), glm::dot(pc - pb, pc - pb), glm::dot(pa - pc, pa - pc)}));
        if ((farthest - nearest) / nearest * size * 0.25f > AllowedAffineErrorPixels) {
            Placed ab = Place(Lerp(a.v, b.v, 0.5f)), bc = Place(Lerp(b.v, c.v, 0.5f)),
                   ca = Place(Lerp(c.v, a.v, 0.5f));
            EmitCorrected(a, ab, ca, depth + 1);
            EmitCorrected(ab, b, bc, depth + 1);
            EmitCorrected(ca, bc, c, depth + 1);
            EmitCorrected(ab, bc, ca, depth + 1);
            return;
        }
    }
    Emit(a, b, c);
}

void GeometryBatch::Emit(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
    Emit(Place(a), Place(b), Place(c));
}

void GeometryBatch::Emit(const Placed& a, const Placed& b, const Placed& c) {
    vertices_.push_back(ToSdl(a.v, a.pixel));
    vertices_.push_back(ToSdl(b.v, b.pixel));
    vertices_.push_back(ToSdl(c.v, c.pixel));
}

Vector2 GeometryBatch::ToPixels(const glm::vec4& clip) const {
    float inverseW = 1.0f / clip.w;
    return {(clip.x * inverseW * 0.5f + 0.5f) * static_cast<float>(width_),
            (0.5f - clip.y * inverseW * 0.5f) * static_cast<float>(height_)};
}

SDL_Vertex GeometryBatch::ToSdl(const ClipVertex& v, const Vector2& pixel) const {
    return {{pixel.x, pixel.y},
            {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
            {v.uv.x, v.uv.y}};
}

void GeometryBatch::Switch(SDL_Texture* texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

void GeometryBatch::Flush() {
    if (vertices_.empty()) return;
    int count = static_cast<int>(vertices_.size());
    if (SDL_RenderGeometry(renderer_, texture_, vertices_.data(), count, nullptr, 0) != 0 &&
        !reportedFailure_) {
        log::Error(std::string("Drawing the world failed: ") + SDL_GetError());
        reportedFailure_ = true;
    }
    ++drawCalls_;
    trianglesDrawn_ += count / 3;
    vertices_.clear();
}

} // namespace umbra
