/*
 * Checks that the size read from an SVG's text matches the size SDL_image gives when it really
 * draws the picture. The first test uses handwritten root tags with known answers, including ones
 * where no size may be given; the second compares the two sizes for the packaged pictures.
 */
#include "engine/render/SvgSize.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace umbra {
namespace {

// The size the rasteriser gives a document drawn at its own size: what a declared size must agree with.
std::optional<SDL_Point> RasterisedSize(const std::string& document) {
    // The stream reads the document's memory without copying it, so the string must outlive the
    // load. IMG_LoadSVG_RW leaves the stream open, hence the close before the result is looked at.
    SDL_RWops* source = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
    SDL_Surface* surface = IMG_LoadSVG_RW(source);
    SDL_RWclose(source);
    if (!surface) return std::nullopt;
    SDL_Point size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return size;
}

// Completes each root tag below. Its own width, height and stroke-width are there to catch a
// reader that looks beyond the root tag.
constexpr const char* Body = R"(<rect x="1" y="1" width="4" height="3" fill="red" stroke-width="7"/></svg>)";

TEST(SvgSizeTest, TheDeclaredSizeIsTheOneTheRasteriserDrawsAtOrNoneWhereOnlyRasterisingCanTell) {
    struct Case {
        const char* root;
        std::optional<SDL_Point> size;
    };
    // Fractions round up (10.2 by 7.5 gives 11 by 8), and a missing height comes from the view
    // box, as in 30 by 40. The width inside the comment and stroke-width must not be mistaken for
    // the width. Inches, percentages, a bare root and a root other than svg give no size.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="360" height="640" viewBox="0 0 36 64">)",
         SDL_Point{360, 640}},
        {R"(<?xml version="1.0"?><!-- width="1" --><svg width='20px' height = "10">)", SDL_Point{20, 10}},
        {R"(<svg viewBox="0,0,48,24">)", SDL_Point{48, 24}},
        {R"(<svg width="30" viewBox="-5 -5 60 40">)", SDL_Point{30, 40}},
        {R"(<svg width="10.2" height="7.5">)", SDL_Point{11, 8}},
        {R"(<svg stroke-width="3" width="12" height="9">)", SDL_Point{12, 9}},
        {R"(<svg width="2in" height="1in">)", std::nullopt},
        {R"(<svg width="100%" height="100%" viewBox="0 0 8 8">)", std::nullopt},
        {R"(<svg>)", std::nullopt},
        {R"(<html><svg width="8" height="8">)", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string document = std::string(c.root) + Body;
        std::optional<SDL_Point> declared = SvgDeclaredSize(document);
        ASSERT_EQ(declared.has_value(), c.size.has_value()) << c.root;
        // Having no size was the expected answer here, so there is nothing to compare.
        if (!declared) continue;
        EXPECT_EQ(declared->x, c.size->x) << c.root;
        EXPECT_EQ(declared->y, c.size->y) << c.root;
        std::optional<SDL_Point> rasterised = RasterisedSize(document);
        ASSERT_TRUE(rasterised) << c.root;
        EXPECT_EQ(declared->x, rasterised->x) << c.root;
        EXPECT_EQ(declared->y, rasterised->y) << c.root;
    }
}

TEST(SvgSizeTest, EveryPackagedPictureDeclaresTheSizeItIsRasterisedAt) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(UMBRA_ASSET_DIR)) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string document{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::optional<SDL_Point> declared = SvgDeclaredSize(document), rasterised = RasterisedSize(document);
        ASSERT_TRUE(declared && rasterised) << entry.path();
        EXPECT_EQ(declared->x, rasterised->x) << entry.path();
        EXPECT_EQ(declared->y, rasterised->y) << entry.path();
        ++pictures;
    }
    // Without this, a folder holding no pictures would pass with nothing compared.
    EXPECT_GT(pictures, 0);
}

} // namespace
} // namespace umbra
