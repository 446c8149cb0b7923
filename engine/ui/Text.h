#pragma once
// A label drawn with a TrueType font: UTF-8 text wrapped at the rectangle's width (between words, and
// between any two Chinese, Japanese or Korean characters), aligned in the rectangle. Its glyphs come from
// the glyph page of its font at the screen's pixel size (GlyphAtlas), one quad each, placed where the
// font would draw the whole text; they are laid out again only when the text, the font, the size, the
// width or the alignment changes, and the colour tints them without a new layout.
#include "engine/ui/Graphic.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace umbra {

class GlyphAtlas;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

class Text : public Graphic {
public:
    void PopulateMesh(UIMesh& mesh) override;
    Texture* MainTexture() override;
    size_t LayoutInputHash() const override;

    /// Width of the longest paragraph without wrapping, in canvas units.
    float PreferredWidth();
    /// Height of the text wrapped at the rectangle's width, in canvas units.
    float PreferredHeight();
    /// Lines of the text as wrapped at the rectangle's width.
    std::vector<std::string> Lines();
    /// How many times the text has been laid out (it is only redone when something that shapes it changes).
    int LayoutCount() const { return layoutCount_; }

    std::string text;
    /// Resource path of the font, extension optional.
    std::string font = "Font/DejaVuSans";
    /// Size in canvas units.
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Whether lines wrap at the rectangle's width; otherwise only line breaks in the text start lines.
    bool wrap = true;
    /// Distance of line starts in multiples of the font's line height.
    float lineSpacing = 1;

private:
    struct Shape {
        std::string text, font;
        int pixelSize = 0, wrapWidth = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 1;
        bool operator==(const Shape&) const = default;
    };
    /// A glyph's pixels in the page and their top left corner in the text's own box, in pixels.
    struct PlacedGlyph {
        SDL_Rect cell;
        int x, y;
    };
    Shape CurrentShape() const;
    /// Whether the text as it stands now would be laid out differently from the last layout.
    bool ShapeChanged() const;
    int PixelSize(float scale) const;
    int WrapWidth(float scale) const;
    /// Screen pixels per canvas unit where this text is drawn.
    float PixelScale() const;
    std::vector<std::string> Wrap(const Shape& shape) const;
    void Layout(const Shape& shape);
    void PlaceLine(const std::string& line, int x, int y);

    GlyphAtlas* atlas_ = nullptr;
    Shape laidOut_;
    std::vector<PlacedGlyph> glyphs_;
    Vector2 boxSize_{0, 0}; // pixels
    int layoutCount_ = 0;
    std::string reportedFont_; // a font already reported for missing glyphs, so counters do not flood the log
};

} // namespace umbra
