#include "engine/render/SvgRaster.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace umbra {
namespace {

std::vector<unsigned char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<unsigned char> PackagedPicture(const std::string& path) {
    std::ifstream in(std::filesystem::path(UMBRA_ASSET_DIR) / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture as SDL_image draws it in one piece: what a banded one must look like.
SDL_Surface* WholeRaster(const std::vector<unsigned char>& svg, int width) {
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, 0);
    SDL_RWclose(source);
    return surface;
}

// How far apart the two pictures are, channel by channel, once averaged over blocks of 8 × 8 pixels:
// a band a row out of place, a seam or a missing band moves whole blocks, while an edge that rounds a
// subsample differently in a band moves a pixel or two.
int LargestBlockDifference(const SDL_Surface* a, const SDL_Surface* b) {
    constexpr int Block = 8;
    auto channel = [](const SDL_Surface* s, int x, int y, int c) {
        return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + c];
    };
    int largest = 0;
    for (int top = 0; top < a->h; top += Block)
        for (int left = 0; left < a->w; left += Block)
            for (int c = 0; c < 4; ++c) {
                int sumA = 0, sumB = 0, count = 0;
                for (int y = top; y < std::min(top + Block, a->h); ++y)
                    for (int x = left; x < std::min(left + Block, a->w); ++x, ++count) {
                        sumA += channel(a, x, y, c);
                        sumB += channel(b, x, y, c);
                    }
                largest = std::max(largest, std::abs(sumA - sumB) / count);
            }
    return largest;
}

// Gradients and strokes across the bands' edges.
constexpr const char* Gradients = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="160"
    viewBox="0 0 90 160"><defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#203050"/><stop offset="1" stop-color="#F0B030"/></linearGradient></defs>
  <rect width="90" height="160" fill="url(#g)"/>
  <circle cx="45" cy="80" r="35" fill="none" stroke="#FFFFFF" stroke-width="4.5"/>
  <path d="M5,150 Q40,20 85,10" fill="none" stroke="#102040" stroke-width="3" opacity="0.6"/></svg>)svg";

// The same drawing through a view box at twice the scale, off the origin: drawn in one piece.
constexpr const char* Scaled = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="160"
    viewBox="10 20 180 320"><defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#203050"/><stop offset="1" stop-color="#F0B030"/></linearGradient></defs>
  <rect x="10" y="20" width="180" height="320" fill="url(#g)"/></svg>)svg";

TEST(SvgRasterTest, ALargePictureRasterisedInBandsLooksAsItDoesInOnePiece) {
    struct Case {
        const char* name;
        std::vector<unsigned char> svg;
        int width;
    };
    const Case cases[] = {
        {"the loading backdrop at a phone's width", PackagedPicture("Texture/UI/LoadingBackground.svg"), 1024},
        {"a vignette of soft gradients", PackagedPicture("Texture/UI/HitVignette2.svg"), 1024},
        {"gradients and strokes over the bands' edges", Bytes(Gradients), 700},
        {"a height that is no whole number of bands", Bytes(Gradients), 611},
        {"a view box at another scale", Bytes(Scaled), 700},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.svg.empty()) << c.name;
        SDL_Surface* banded = RasteriseSvg(c.svg, c.width);
        SDL_Surface* whole = WholeRaster(c.svg, c.width);
        ASSERT_TRUE(banded && whole) << c.name;
        EXPECT_EQ(banded->w, whole->w) << c.name;
        ASSERT_EQ(banded->h, whole->h) << c.name;
        ASSERT_EQ(banded->format->format, whole->format->format) << c.name;
        EXPECT_LE(LargestBlockDifference(banded, whole), 2) << c.name;
        SDL_FreeSurface(banded);
        SDL_FreeSurface(whole);
    }
}

} // namespace
} // namespace umbra
