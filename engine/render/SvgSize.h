#pragma once
// The size an SVG document declares for itself, read from its root element's width and height (or its
// viewBox), so that learning a picture's size costs a look at its first bytes and not a rasterising.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace umbra {

/// The declared size in pixels, rounded up as the rasteriser rounds it; none when the root element
/// gives no plain size (units other than pixels, percentages, no size at all), so only rasterising
/// can tell.
std::optional<SDL_Point> SvgDeclaredSize(std::string_view document);

/// The root element's declared size in pixels, unrounded, and the part of the drawing it shows (its
/// viewBox, or the declared size from the origin when it has none).
struct SvgFrame {
    float width = 0;
    float height = 0;
    SDL_FRect viewBox{0, 0, 0, 0};
    /// Whether the view box is the declared size from the origin, so that a part of the drawing maps onto
    /// the same part of the picture at the picture's own scale.
    bool ViewBoxIsItsSize() const {
        auto same = [](float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(std::abs(a), 1.0f); };
        return viewBox.x == 0 && viewBox.y == 0 && same(viewBox.w, width) && same(viewBox.h, height);
    }
};
/// The frame of a document with a plain declared size (as SvgDeclaredSize takes it); none otherwise.
std::optional<SvgFrame> SvgDeclaredFrame(std::string_view document);
/// The document with its root element declaring another size and view box, all else as it stands.
std::string SvgReframed(std::string_view document, float width, float height, const SDL_FRect& viewBox);

} // namespace umbra
