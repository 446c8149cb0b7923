#pragma once
// The glyphs of one font at one pixel size, each rasterised once into a page shared by every label of
// that font and size. Labels draw from it as one quad a glyph, so a label whose text changes (a counter)
// costs a new layout instead of a new texture, and labels of one font batch together. The page is one
// texture that grows as glyphs arrive; a glyph keeps its place in the page when it grows.
#include "engine/render/Texture.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace umbra {

class GlyphAtlas {
public:
    /// A glyph's pixels in the page and where they go: offsets from the pen at the top of a line, in pixels.
    struct Glyph {
        SDL_Rect cell{0, 0, 0, 0}; // empty for glyphs without ink (a space)
        int offsetX = 0;
        int offsetY = 0;
        int advance = 0;
        int bearing = 0; // left edge of the outline from the pen; a negative one moves a line's start right
    };

    GlyphAtlas(TTF_Font* font, std::string name);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    TTF_Font* Font() const { return font_; }
    /// The glyph of a code point, rasterised into the page on first use. A code point the font lacks gets
    /// the font's missing-glyph box, as the font draws it.
    const Glyph& Find(uint32_t codePoint);
    /// What the font's shaping adds to the first one's advance between two neighbours (kerning), in pixels.
    int Kerning(uint32_t previous, uint32_t next);
    /// The page every glyph is drawn from; nullptr when it could not be made.
    Texture* Page() const { return texture_.get(); }
    /// How many glyphs have been rasterised into the page.
    int RasterisedGlyphs() const { return static_cast<int>(glyphs_.size()); }

private:
    Glyph Rasterise(uint32_t codePoint);
    bool Reserve(int width, int height, SDL_Rect& cell);
    bool Grow();

    TTF_Font* font_;
    std::string name_;
    std::shared_ptr<Texture> texture_;
    SDL_Surface* page_ = nullptr; // owned by texture_
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, int> kerning_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool reportedFull_ = false;
};

} // namespace umbra
