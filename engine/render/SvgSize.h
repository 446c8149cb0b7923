#pragma once
// The size an SVG document declares for itself, read from its root element's width and height (or its
// viewBox), so that learning a picture's size costs a look at its first bytes and not a rasterising.
#include <SDL.h>

#include <optional>
#include <string_view>

namespace umbra {

/// The declared size in pixels, rounded up as the rasteriser rounds it; none when the root element
/// gives no plain size (units other than pixels, percentages, no size at all), so only rasterising
/// can tell.
std::optional<SDL_Point> SvgDeclaredSize(std::string_view document);

} // namespace umbra
