#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace umbra {
namespace {

// Length in bytes of the UTF-8 sequence starting at text[at], and its code point; a malformed byte
// counts as one character of its own.
size_t NextCharacter(const std::string& text, size_t at, uint32_t& codePoint) {
    auto byte = static_cast<unsigned char>(text[at]);
    size_t length = byte < 0x80           ? 1
                    : (byte >> 5) == 0x6  ? 2
                    : (byte >> 4) == 0xE  ? 3
                    : (byte >> 3) == 0x1E ? 4
                                          : 1;
    if (at + length > text.size()) length = 1;
    codePoint = length == 1 ? byte : byte & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return length;
}

// Scripts written without spaces between words, where a line may break between any two characters.
bool BreaksAnywhere(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// A paragraph cut into pieces a line may break between: words, runs of spaces, single wide characters.
std::vector<std::string> Pieces(const std::string& paragraph) {
    std::vector<std::string> pieces;
    std::string current;
    bool currentIsSpace = false;
    for (size_t at = 0; at < paragraph.size();) {
        uint32_t c = 0;
        size_t length = NextCharacter(paragraph, at, c);
        std::string character = paragraph.substr(at, length);
        at += length;
        bool space = c == ' ' || c == '\t';
        if (BreaksAnywhere(c)) {
            if (!current.empty()) pieces.push_back(current);
            pieces.push_back(character);
            current.clear();
            continue;
        }
        if (!current.empty() && space != currentIsSpace) {
            pieces.push_back(current);
            current.clear();
        }
        current += character;
        currentIsSpace = space;
    }
    if (!current.empty()) pieces.push_back(current);
    return pieces;
}

int WidthOf(TTF_Font* font, const std::string& text) {
    int width = 0, height = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
    return width;
}

std::string TrimEnd(std::string line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return line;
}

// Greedy wrapping: a piece goes on the current line if it fits, else starts the next; a word wider
// than a whole line is split between characters.
void WrapParagraph(TTF_Font* font, const std::string& paragraph, int width, std::vector<std::string>& lines) {
    std::string line;
    auto fits = [&](const std::string& candidate) { return width <= 0 || WidthOf(font, candidate) <= width; };
    if (fits(paragraph)) { // the usual label: one measurement instead of one a word
        lines.push_back(TrimEnd(paragraph));
        return;
    }
    for (const std::string& piece : Pieces(paragraph)) {
        bool space = piece[0] == ' ' || piece[0] == '\t';
        if (fits(line + piece)) {
            line += piece;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(TrimEnd(line));
            line.clear();
            if (space) continue;
        }
        if (fits(piece)) {
            line = piece;
            continue;
        }
        for (size_t at = 0; at < piece.size();) {
            uint32_t c = 0;
            std::string character = piece.substr(at, NextCharacter(piece, at, c));
            at += character.size();
            if (!line.empty() && !fits(line + character)) {
                lines.push_back(line);
                line.clear();
            }
            line += character;
        }
    }
    lines.push_back(TrimEnd(line));
}

bool ReportMissingGlyphs(TTF_Font* font, const std::string& text, const std::string& fontPath,
                         const GameObject* owner) {
    for (size_t at = 0; at < text.size();) {
        uint32_t c = 0;
        at += NextCharacter(text, at, c);
        if (c >= 0x20 && !TTF_GlyphIsProvided32(font, c)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            log::Warning("Text on '" + owner->Name() + "': font '" + fontPath + "' has no glyph for " + code +
                         "; it shows as a box");
            return true;
        }
    }
    return false;
}

} // namespace

float Text::PixelScale() const {
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

int Text::PixelSize(float scale) const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
}

int Text::WrapWidth(float scale) const {
    RectTransform* rect = GetRectTransform();
    return wrap && rect ? std::max(1, static_cast<int>(std::floor(rect->GetRect().width * scale + 0.5f))) : 0;
}

Text::Shape Text::CurrentShape() const {
    float scale = PixelScale();
    return {text, font, PixelSize(scale), WrapWidth(scale), alignment, lineSpacing};
}

// Compared field by field, since copying the text and font into a Shape each frame would allocate.
bool Text::ShapeChanged() const {
    float scale = PixelScale();
    return layoutCount_ == 0 || text != laidOut_.text || font != laidOut_.font ||
           PixelSize(scale) != laidOut_.pixelSize || WrapWidth(scale) != laidOut_.wrapWidth ||
           alignment != laidOut_.alignment || lineSpacing != laidOut_.lineSpacing;
}

std::vector<std::string> Text::Wrap(const Shape& shape) const {
    std::vector<std::string> lines;
    TTF_Font* ttf = FontCache::Current().Load(shape.font, shape.pixelSize);
    if (!ttf || shape.text.empty()) return lines;
    size_t start = 0;
    while (true) {
        size_t end = shape.text.find('\n', start);
        std::string paragraph =
            shape.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        WrapParagraph(ttf, paragraph, shape.wrapWidth, lines);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> Text::Lines() {
    return Wrap(CurrentShape());
}

Texture* Text::MainTexture() {
    return atlas_ && !glyphs_.empty() ? atlas_->Page() : nullptr;
}

// The box is what the font would draw the whole text into: as wide as the widest line, lines one line
// step apart; each line is aligned in it by its own measured width.
void Text::Layout(const Shape& shape) {
    laidOut_ = shape;
    glyphs_.clear();
    boxSize_ = {0, 0};
    ++layoutCount_;
    atlas_ = FontCache::Current().Atlas(shape.font, shape.pixelSize);
    std::vector<std::string> lines = Wrap(shape);
    if (!atlas_ || lines.empty()) return;
    TTF_Font* ttf = atlas_->Font();
    if (reportedFont_ != shape.font && ReportMissingGlyphs(ttf, shape.text, shape.font, GetGameObject()))
        reportedFont_ = shape.font;

    int lineStep = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(ttf)) * shape.lineSpacing)));
    int width = 1;
    for (const std::string& line : lines)
        width = std::max(width, WidthOf(ttf, line));
    int height = lineStep * static_cast<int>(lines.size() - 1) + TTF_FontHeight(ttf);
    int column = static_cast<int>(shape.alignment) % 3;
    for (size_t i = 0; i < lines.size(); ++i)
        PlaceLine(lines[i], (width - WidthOf(ttf, lines[i])) * column / 2, lineStep * static_cast<int>(i));
    boxSize_ = {static_cast<float>(width), static_cast<float>(height)};
}

// Pens advance by the glyphs' advances and the font's kerning; the line starts further right by the most
// any glyph reaches left of its pen, as the font's own line drawing does.
void Text::PlaceLine(const std::string& line, int x, int y) {
    size_t first = glyphs_.size();
    int pen = 0, reachLeft = 0;
    uint32_t previous = 0;
    for (size_t at = 0; at < line.size();) {
        uint32_t c = 0;
        at += NextCharacter(line, at, c);
        if (previous != 0) pen += atlas_->Kerning(previous, c);
        const GlyphAtlas::Glyph& glyph = atlas_->Find(c);
        reachLeft = std::min(reachLeft, pen + glyph.bearing);
        if (glyph.cell.w > 0) glyphs_.push_back({glyph.cell, pen + glyph.offsetX, glyph.offsetY});
        pen += glyph.advance;
        previous = c;
    }
    for (size_t i = first; i < glyphs_.size(); ++i) {
        glyphs_[i].x += x - reachLeft;
        glyphs_[i].y += y;
    }
}

void Text::PopulateMesh(UIMesh& mesh) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    if (ShapeChanged()) Layout(CurrentShape());
    Texture* page = MainTexture();
    if (!page) return;
    float scale = PixelScale();
    Rect r = rect->GetRect();
    Vector2 size = boxSize_ / scale;
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float left = r.x + (r.width - size.x) * static_cast<float>(column) / 2;
    float top = r.y + r.height - (r.height - size.y) * static_cast<float>(row) / 2;
    // Texture coordinates from the page's size now, since the page may have grown since the layout.
    Vector2 pageSize{static_cast<float>(page->Width()), static_cast<float>(page->Height())};
    for (const PlacedGlyph& glyph : glyphs_) {
        Vector2 low{left + static_cast<float>(glyph.x) / scale,
                    top - static_cast<float>(glyph.y + glyph.cell.h) / scale};
        Vector2 high = low + Vector2(glyph.cell.w, glyph.cell.h) / scale;
        Vector2 uvLow = Vector2(glyph.cell.x, glyph.cell.y + glyph.cell.h) / pageSize;
        Vector2 uvHigh = Vector2(glyph.cell.x + glyph.cell.w, glyph.cell.y) / pageSize;
        mesh.Rectangle(low, high, uvLow, uvHigh, color);
    }
}

// What the label's preferred sizes depend on; its rectangle's width is watched by the layout itself.
size_t Text::LayoutInputHash() const {
    size_t hash = 0;
    FoldLayoutInput(hash, std::string_view(text));
    FoldLayoutInput(hash, std::string_view(font));
    FoldLayoutInput(hash, fontSize);
    FoldLayoutInput(hash, wrap);
    FoldLayoutInput(hash, lineSpacing);
    return hash;
}

float Text::PreferredWidth() {
    Shape shape = CurrentShape();
    shape.wrapWidth = 0;
    TTF_Font* ttf = FontCache::Current().Load(shape.font, shape.pixelSize);
    if (!ttf) return 0;
    int widest = 0;
    for (const std::string& line : Wrap(shape))
        widest = std::max(widest, WidthOf(ttf, line));
    return static_cast<float>(widest) / PixelScale();
}

float Text::PreferredHeight() {
    Shape shape = CurrentShape();
    TTF_Font* ttf = FontCache::Current().Load(shape.font, shape.pixelSize);
    std::vector<std::string> lines = Wrap(shape);
    if (!ttf || lines.empty()) return 0;
    float step = static_cast<float>(TTF_FontLineSkip(ttf)) * shape.lineSpacing;
    return (step * static_cast<float>(lines.size() - 1) + static_cast<float>(TTF_FontHeight(ttf))) /
           PixelScale();
}

UMBRA_COMPONENT(Text) {
    r.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing);
}

} // namespace umbra
