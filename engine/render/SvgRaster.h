#pragma once
// An SVG document rasterised through SDL_image at a width, its height following the picture's
// proportions. A full-screen picture (1024 × 1821 for a portrait backdrop) takes tens of milliseconds on
// one thread, so a large one is cut into bands of rows, each rasterised on a thread of its own from the
// document framed to its rows, and the bands are laid one under the other.
#include <SDL.h>

#include <vector>

namespace umbra {

/// The picture at this width in pixels (0: at its declared size); nullptr when it cannot be read.
SDL_Surface* RasteriseSvg(const std::vector<unsigned char>& svg, int width);

} // namespace umbra
