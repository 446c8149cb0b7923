/*
 * Turns a sprite and a rectangle into coloured, textured triangles. PopulateMesh takes the area to
 * cover and its texture coordinates from DrawnArea, then hands both to the sliced or filled
 * builder, or emits a single rectangle when neither applies. Fills are worked out in a unit
 * square, the radial ones with RadialFan, and mapped to positions and texture coordinates last.
 * Positions grow upwards while v grows downwards, so the lower edge of an area has the larger v.
 */
#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace umbra {
namespace {

// Sprite pixels per canvas unit at a sprite's default density: a 100-pixels-per-unit picture shows
// one canvas unit per pixel.
constexpr float ReferencePixelsPerUnit = 100;
constexpr float Pi = 3.14159265358979f;

// t is taken per axis: between (10, 20) and (30, 60), t (0.5, 0.25) gives (20, 30).
Vector2 Mix(const Vector2& a, const Vector2& b, const Vector2& t) { return a + (b - a) * t; }

// Where a ray from a point of the unit square leaves the square.
Vector2 ExitPoint(const Vector2& from, float angle) {
    // The ray leaves through the edge it reaches first, hence the smallest t. From (0.5, 0.5) at
    // angle 0 only the right edge counts: t is 0.5 and the exit is (1, 0.5).
    Vector2 d(std::cos(angle), std::sin(angle));
    float t = 1e9f;
    // The thresholds matter when the ray runs along a side. In floats cos(Pi / 2) is a tiny
    // negative number, so a ray going up from (0, 0) would otherwise meet the left edge at t = 0
    // and never leave its start.
    if (d.x > 1e-6f) t = std::min(t, (1 - from.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -from.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - from.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -from.y / d.y);
    return from + d * t;
}

// The part of the unit square swept by a ray from centre turning from start through sweep (radians,
// negative is clockwise), as a fan around the centre.
std::vector<Vector2> RadialFan(const Vector2& centre, float start, float sweep) {
    std::vector<Vector2> fan{centre, ExitPoint(centre, start)};
    float direction = sweep < 0 ? -1.0f : 1.0f;
    std::vector<std::pair<float, Vector2>> corners;
    for (Vector2 corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        Vector2 d = corner - centre;
        // A centre that is itself a corner, as in Radial90, has no direction to that corner.
        if (glm::dot(d, d) < 1e-12f) continue;
        float offset = (std::atan2(d.y, d.x) - start) * direction;
        // How far the ray has turned, in its own direction, when it meets the corner. fmod keeps
        // the sign of its input, so two full turns are added first to make it positive.
        offset = std::fmod(offset + 4 * Pi, 2 * Pi);
        // Corners at either end of the sweep are left out because ExitPoint yields those points
        // already. From the middle, start -Pi / 2 and sweep -Pi keep (0, 0) at Pi / 4 and (0, 1)
        // at 3 Pi / 4, which outlines the left half.
        if (offset > 1e-5f && offset < std::abs(sweep) - 1e-5f) corners.emplace_back(offset, corner);
    }
    // The corners were visited in a fixed order; the fan needs them in the order the ray meets
    // them, or its triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [offset, corner] : corners) fan.push_back(corner);
    fan.push_back(ExitPoint(centre, start + sweep));
    return fan;
}

} // namespace

void Image::SetSprite(std::string_view resourcePath) { sprite = TextureCache::Current().LoadSprite(resourcePath); }

void Image::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    if (!rect || !sprite) return;
    // A 200 by 100 pixel sprite at 50 pixels per unit becomes 400 by 200 canvas units.
    Vector2 size = Vector2(sprite->rect.width, sprite->rect.height) * ReferencePixelsPerUnit / sprite->pixelsPerUnit;
    // With both anchors at one point the size delta is the whole size; with anchors apart it would
    // be added to the stretch between them.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta(size);
}

Texture* Image::MainTexture() { return sprite ? sprite->texture.get() : nullptr; }

Vector2 Image::TextureFraction() const {
    // Without usable texture dimensions the whole texture is reported, which also avoids dividing
    // by zero.
    if (!sprite || !sprite->texture || sprite->texture->Width() <= 0 || sprite->texture->Height() <= 0) return {1, 1};
    return {sprite->rect.width / static_cast<float>(sprite->texture->Width()),
            sprite->rect.height / static_cast<float>(sprite->texture->Height())};
}

Image::Area Image::DrawnArea() const {
    RectTransform* rect = GetRectTransform();
    Rect r = rect ? rect->GetRect() : Rect{};
    Area area{{r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 1}, {1, 0}};
    if (!sprite || !sprite->texture) return area;
    float width = static_cast<float>(sprite->texture->Width()), height = static_cast<float>(sprite->texture->Height());
    const Rect& s = sprite->rect;
    // The lower edge takes the sprite's far row. A sprite at y 0, 64 high in a 256 high texture,
    // gets v 0.25 at the bottom and 0 at the top.
    area.uvLow = {s.x / width, (s.y + s.height) / height};
    area.uvHigh = {(s.x + s.width) / width, s.y / height};
    // Sliced images keep the full rectangle, since their middle is meant to stretch. The size
    // tests keep the divisions below away from zero.
    if (preserveAspect && type != Type::Sliced && s.width > 0 && s.height > 0 && r.width > 0 && r.height > 0) {
        // Shrink one axis to the sprite's proportions, keeping the pivot's share of the leftover on each side.
        Vector2 size(r.width, r.height);
        float aspect = s.width / s.height;
        // A square sprite in a 200 by 100 rectangle is fitted to 100 by 100; with pivot x 0.5 it
        // then moves right by half of the 100 left over, to 50.
        Vector2 fitted = size.x / size.y > aspect ? Vector2(size.y * aspect, size.y) : Vector2(size.x, size.x / aspect);
        Vector2 pivot = rect->Pivot();
        area.low += (size - fitted) * pivot;
        area.high = area.low + fitted;
    }
    return area;
}

// Slicing reads the sprite's borders, so a sliced image without a sprite or texture falls through
// to the plain rectangle. A filled one needs neither and still shows its amount in plain colour.
void Image::PopulateMesh(UIMesh& mesh) {
    Area area = DrawnArea();
    if (type == Type::Sliced && sprite && sprite->texture)
        PopulateSliced(mesh, area);
    else if (type == Type::Filled)
        PopulateFilled(mesh, area);
    else
        mesh.Rectangle(area.low, area.high, area.uvLow, area.uvHigh, color);
}

void Image::PopulateSliced(UIMesh& mesh, const Area& area) const {
    // Borders are left, bottom, right, top in sprite pixels.
    const glm::vec4& border = sprite->border;
    Vector2 size = area.high - area.low;
    float unitsPerPixel = ReferencePixelsPerUnit / sprite->pixelsPerUnit;
    Vector2 low(border.x * unitsPerPixel, border.y * unitsPerPixel);
    Vector2 high(border.z * unitsPerPixel, border.w * unitsPerPixel);
    // A rectangle smaller than its borders shrinks them in proportion, so the pieces never overlap.
    for (int i = 0; i < 2; ++i)
        if (low[i] + high[i] > size[i] && low[i] + high[i] > 0) {
            // Borders of 30 and 30 across a width of 40 shrink by 2/3 to 20 each, leaving a middle
            // of no width that the loop skips. Only the positions shrink: the texture coordinates
            // still span the whole borders.
            float shrink = size[i] / (low[i] + high[i]);
            low[i] *= shrink;
            high[i] *= shrink;
        }
    Vector2 texturePixels(static_cast<float>(sprite->texture->Width()), static_cast<float>(sprite->texture->Height()));
    std::array<float, 4> xs{area.low.x, area.low.x + low.x, area.high.x - high.x, area.high.x};
    std::array<float, 4> ys{area.low.y, area.low.y + low.y, area.high.y - high.y, area.high.y};
    std::array<float, 4> us{area.uvLow.x, area.uvLow.x + border.x / texturePixels.x,
                            area.uvHigh.x - border.z / texturePixels.x, area.uvHigh.x};
    // The signs are opposite to those of us because v falls from the lower edge to the upper one.
    std::array<float, 4> vs{area.uvLow.y, area.uvLow.y - border.y / texturePixels.y,
                            area.uvHigh.y + border.w / texturePixels.y, area.uvHigh.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) continue;
            if (xs[column + 1] - xs[column] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            mesh.Rectangle({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                           {us[column + 1], vs[row + 1]}, color);
        }
}

void Image::PopulateFilled(UIMesh& mesh, const Area& area) const {
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    // Work in the unit square of the drawn area, then map corners to positions and texture coordinates.
    auto toVertex = [&](const Vector2& unit) {
        // One unit point drives both position and texture coordinate, so a partial fill cuts the
        // picture off instead of squeezing it.
        return UIVertex{Mix(area.low, area.high, unit), Mix(area.uvLow, area.uvHigh, unit), color};
    };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vector2 low(0), high(1);
        // Amount 0.25 from origin 1 covers 0.75 to 1 along the axis; another origin value fills
        // from the low edge, here 0 to 0.25.
        if (fillOrigin == 1)
            low[axis] = 1 - amount;
        else
            high[axis] = amount;
        UIVertex a = toVertex(low), b = toVertex({low.x, high.y}), c = toVertex(high), d = toVertex({high.x, low.y});
        mesh.Triangle(a, b, c);
        mesh.Triangle(a, c, d);
        return;
    }
    // Angles grow counterclockwise, as y points up, so a clockwise fill sweeps by a negative
    // angle.
    float turn = fillClockwise ? -1.0f : 1.0f;
    // The origin indexes the four-entry tables below, so it must stay within 0 to 3.
    int origin = std::clamp(fillOrigin, 0, 3);
    Vector2 centre(0.5f);
    float start = 0, span = 2 * Pi;
    if (fillMethod == FillMethod::Radial90) {
        const Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        const float quadrantLow[] = {0, -Pi / 2, Pi, Pi / 2}; // the quadrant each corner looks into
        centre = corners[origin];
        span = Pi / 2;
        // A clockwise fill starts at the quadrant's upper angle and turns back: from the bottom
        // left corner it goes from Pi / 2 (up) to 0 (right).
        start = fillClockwise ? quadrantLow[origin] + span : quadrantLow[origin];
    } else if (fillMethod == FillMethod::Radial180) {
        const Vector2 sides[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float inward[] = {Pi / 2, 0, -Pi / 2, Pi};
        centre = sides[origin];
        span = Pi;
        // The half turn is centred on the inward direction, so it begins a quarter turn before it.
        // From the bottom side, clockwise, it starts at Pi (left), passes Pi / 2 (up) and ends at
        // 0 (right).
        start = inward[origin] - turn * Pi / 2;
    } else {
        const float sides[] = {-Pi / 2, Pi, Pi / 2, 0}; // bottom, left, top, right
        start = sides[origin];
    }
    std::vector<Vector2> fan = RadialFan(centre, start, turn * span * amount);
    // Each neighbouring pair of rim points makes a triangle with the centre, fan[0].
    for (size_t i = 1; i + 1 < fan.size(); ++i) mesh.Triangle(toVertex(fan[0]), toVertex(fan[i]), toVertex(fan[i + 1]));
}

UMBRA_COMPONENT(Image) {
    r.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type) // "type" names the component in a template
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise);
}

} // namespace umbra
