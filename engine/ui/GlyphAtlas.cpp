#include "engine/ui/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace umbra {
namespace {

constexpr int FirstPageHeight = 64;
// What phones' renderers accept at least.
constexpr int LargestPage = 4096;
// Transparent pixels around each glyph, so linear filtering never reaches into a neighbour.
constexpr int Padding = 1;

// Room for a dozen glyphs a row, so the page grows only in height.
int PageWidth(TTF_Font* font) {
    int width = 256;
    while (width < 12 * TTF_FontHeight(font) && width < LargestPage)
        width *= 2;
    return width;
}

SDL_Surface* TransparentPage(int width, int height) {
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (page) SDL_FillRect(page, nullptr, 0);
    return page;
}

uint8_t AlphaAt(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    return static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
}

// The smallest rectangle holding every pixel with ink; empty when there is none.
SDL_Rect InkBounds(const SDL_Surface* surface) {
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (AlphaAt(surface, x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

struct Metrics {
    int left = 0, right = 0, advance = 0;
};

Metrics MetricsOf(TTF_Font* font, uint32_t c) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) != 0) return {};
    return {minX, maxX, advance};
}

} // namespace

GlyphAtlas::GlyphAtlas(TTF_Font* font, std::string name) : font_(font), name_(std::move(name)) {
    page_ = TransparentPage(PageWidth(font_), FirstPageHeight);
    if (!page_) {
        log::Error("Glyph page for '" + name_ + "' cannot be made: " + SDL_GetError());
        return;
    }
    texture_ = std::shared_ptr<Texture>(Texture::FromSurface(page_, "glyphs of " + name_));
    TextureCache::Current().Track(texture_);
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(uint32_t codePoint) {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second;
    return glyphs_.emplace(codePoint, Rasterise(codePoint)).first->second;
}

// The font's own line drawing places a glyph's picture so that the pen sits at its left edge, or further
// in by a negative bearing; the offsets undo that, so glyphs laid out at pen positions land where the
// font would have drawn the whole line.
GlyphAtlas::Glyph GlyphAtlas::Rasterise(uint32_t codePoint) {
    Metrics metrics = MetricsOf(font_, codePoint);
    Glyph glyph;
    glyph.advance = metrics.advance;
    glyph.bearing = metrics.left;
    if (!page_) return glyph;
    // White, so the label's colour tints it through the vertex colours.
    SDL_Surface* picture = TTF_RenderGlyph32_Blended(font_, codePoint, SDL_Color{255, 255, 255, 255});
    if (!picture) return glyph;
    SDL_Rect ink =
        picture->format->format == SDL_PIXELFORMAT_ARGB8888 ? InkBounds(picture) : SDL_Rect{0, 0, 0, 0};
    if (ink.w > 0 && Reserve(ink.w, ink.h, glyph.cell)) {
        // Copied, not blended: blending onto the transparent page would darken the glyph's edges.
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_Rect to = glyph.cell;
        SDL_BlitSurface(picture, &ink, page_, &to);
        texture_->SetSurface(page_);
        glyph.offsetX = ink.x - std::max(0, -metrics.left);
        glyph.offsetY = ink.y;
    }
    SDL_FreeSurface(picture);
    return glyph;
}

// Shelves: glyphs fill a row left to right, the row as tall as its tallest glyph; a full page doubles.
bool GlyphAtlas::Reserve(int width, int height, SDL_Rect& cell) {
    if (shelfX_ + width + 2 * Padding > page_->w) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (width + 2 * Padding > page_->w || shelfY_ + height + 2 * Padding > page_->h) {
        if (width + 2 * Padding > page_->w || !Grow()) {
            if (!reportedFull_)
                log::Error("Glyph page for '" + name_ + "' is full; further glyphs of it are left blank");
            reportedFull_ = true;
            return false;
        }
    }
    cell = {shelfX_ + Padding, shelfY_ + Padding, width, height};
    shelfX_ += width + 2 * Padding;
    shelfHeight_ = std::max(shelfHeight_, height + 2 * Padding);
    return true;
}

// Twice as tall: the shelves simply continue below, and what is there keeps its place.
bool GlyphAtlas::Grow() {
    if (page_->h >= LargestPage) return false;
    SDL_Surface* larger = TransparentPage(page_->w, page_->h * 2);
    if (!larger) return false;
    SDL_SetSurfaceBlendMode(page_, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(page_, nullptr, larger, nullptr);
    page_ = larger;
    texture_->SetSurface(page_);
    return true;
}

// Measured from the font's own shaping of the pair: the width it gives the two, less the width they
// take with their advances alone.
int GlyphAtlas::Kerning(uint32_t previous, uint32_t next) {
    uint64_t key = (static_cast<uint64_t>(previous) << 32) | next;
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    std::string pair;
    AppendUtf8(previous, pair);
    AppendUtf8(next, pair);
    int shaped = 0, height = 0;
    Metrics a = MetricsOf(font_, previous), b = MetricsOf(font_, next);
    int left = std::min({0, a.left, a.advance + b.left});
    int right = std::max({a.advance, a.right, a.advance + b.advance, a.advance + b.right});
    int kerning = TTF_SizeUTF8(font_, pair.c_str(), &shaped, &height) == 0 ? shaped - (right - left) : 0;
    kerning_[key] = kerning;
    return kerning;
}

} // namespace umbra
