#include "engine/render/SvgRaster.h"

#include "engine/render/SvgSize.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <string>
#include <string_view>

namespace umbra {
namespace {

// Small enough that a full-screen picture spreads over the cores, large enough that each band's own
// reading of the document stays a small part of its work. Fixed, so a picture has the same bands, and
// the same pixels, on every machine.
constexpr int BandRows = 256;
// Each band is rasterised from this many rows above its own, which it then drops: the rasteriser starts
// shapes that reach above its top edge a little off for a few dozen rows.
constexpr int LeadRows = 64;
// Below this many pixels a picture takes a few milliseconds and is not worth the threads.
constexpr long MinimumBandedPixels = 512L * 512L;

SDL_Surface* RasteriseWhole(std::string_view svg, int width) {
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = width > 0 ? IMG_LoadSizedSVG_RW(source, width, 0) : IMG_LoadSVG_RW(source);
    SDL_RWclose(source);
    return surface;
}

// Rows [first, first + rows) of the picture drawn at the scale: the same picture, its view box cut down
// to those rows, so that drawn at the same width it covers exactly them.
std::string BandDocument(std::string_view svg, const SvgFrame& frame, float scale, int first, int rows) {
    const float unitsPerPixel = frame.viewBox.h / frame.height / scale;
    SDL_FRect box{frame.viewBox.x, frame.viewBox.y + static_cast<float>(first) * unitsPerPixel,
                  frame.viewBox.w, static_cast<float>(rows) * unitsPerPixel};
    return SvgReframed(svg, frame.width, static_cast<float>(rows) / scale, box);
}

// The band's rows from `lead` on go to the picture's rows [first, first + rows).
bool CopyRows(const SDL_Surface* band, int lead, SDL_Surface* whole, int first, int rows) {
    if (!band || band->w != whole->w || band->h < lead + rows || band->format->format != whole->format->format)
        return false;
    const size_t rowBytes = static_cast<size_t>(whole->w) * whole->format->BytesPerPixel;
    for (int row = 0; row < rows; ++row)
        std::memcpy(static_cast<uint8_t*>(whole->pixels) + static_cast<size_t>(first + row) * whole->pitch,
                    static_cast<const uint8_t*>(band->pixels) + static_cast<size_t>(lead + row) * band->pitch, rowBytes);
    return true;
}

SDL_Surface* RasteriseInBands(std::string_view svg, const SvgFrame& frame, float scale, int width, int height) {
    std::vector<std::future<SDL_Surface*>> bands;
    auto lead = [](int first) { return std::min(first, LeadRows); };
    for (int first = 0; first < height; first += BandRows) {
        const int rows = std::min(BandRows, height - first), top = first - lead(first);
        bands.push_back(std::async(std::launch::async,
                                   [document = BandDocument(svg, frame, scale, top, first + rows - top), width] {
                                       return RasteriseWhole(document, width);
                                   }));
    }
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    bool complete = whole != nullptr;
    for (size_t i = 0; i < bands.size(); ++i) {
        SDL_Surface* band = bands[i].get();
        const int first = static_cast<int>(i) * BandRows;
        complete = complete && CopyRows(band, lead(first), whole, first, std::min(BandRows, height - first));
        SDL_FreeSurface(band);
    }
    if (complete) return whole;
    SDL_FreeSurface(whole);
    return nullptr;
}

} // namespace

SDL_Surface* RasteriseSvg(const std::vector<unsigned char>& bytes, int width) {
    std::string_view svg(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::optional<SvgFrame> frame = width > 0 ? SvgDeclaredFrame(svg) : std::nullopt;
    // SDL_image's rasteriser places gradients off when it scales a view box with an offset, so only a view
    // box at the picture's own scale is framed into bands, where the offsets leave the scale alone.
    if (frame && frame->ViewBoxIsItsSize()) {
        // The height as SDL_image works it out, so the bands add up to the picture it would make.
        const float scale = static_cast<float>(width) / frame->width;
        const int height = static_cast<int>(std::ceil(frame->height * scale));
        if (static_cast<long>(width) * height >= MinimumBandedPixels)
            if (SDL_Surface* banded = RasteriseInBands(svg, *frame, scale, width, height)) return banded;
    }
    return RasteriseWhole(svg, width);
}

} // namespace umbra
