#pragma once
// A label drawn with a TrueType font: UTF-8 text wrapped at the rectangle's width (between words, and
// between any two Chinese, Japanese or Korean characters), aligned in the rectangle. The text is
// rasterised into one texture at the screen's pixel size and drawn again from it until the text, the
// font, the size or the width changes; the colour tints it without rasterising again.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace umbra {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

class Text : public Graphic {
public:
    void PopulateMesh(UIMesh& mesh) override;
    Texture* MainTexture() override { return texture_.get(); }

    /// Width of the longest paragraph without wrapping, in canvas units.
    float PreferredWidth();
    /// Height of the text wrapped at the rectangle's width, in canvas units.
    float PreferredHeight();
    /// Lines of the text as wrapped at the rectangle's width.
    std::vector<std::string> Lines();
    /// How many times the text has been rasterised (it is only redone when something that shapes it changes).
    int RasterCount() const { return rasterCount_; }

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
    Shape CurrentShape() const;
    /// Screen pixels per canvas unit where this text is drawn.
    float PixelScale() const;
    std::vector<std::string> Wrap(const Shape& shape) const;
    void Rasterise(const Shape& shape);

    std::shared_ptr<Texture> texture_;
    Shape rasterised_;
    Vector2 textureSize_{0, 0}; // pixels
    float textureScale_ = 1;
    int rasterCount_ = 0;
    std::string reportedFont_; // a font already reported for missing glyphs, so counters do not flood the log
};

} // namespace umbra
