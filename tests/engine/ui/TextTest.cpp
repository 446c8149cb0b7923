/*
 * Checks text from font to pixels: line breaking, alignment, measuring, the shared glyph page and
 * when a label is laid out anew. MakeText puts a label at the top left of the window, Frame()
 * draws it, and the picture is compared either with another frame through Ink or with the line as
 * SDL_ttf draws it. Line and size queries need no frame, as they answer for the label's current
 * settings. Labels made in a loop share the same spot, so the tests that compare whole pictures
 * hide each one before the next.
 */
#include "engine/ui/Text.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/GlyphAtlas.h"
#include "tests/engine/ui/CanvasFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace umbra {
namespace {

// Encodes a code point below 0x800 as UTF-8; larger ones would need a third byte. For example
// 0x391 gives 0xC0 | 0x0E = 0xCE and 0x80 | 0x11 = 0x91.
std::string TwoByteUtf8(uint32_t c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
}

class TextTest : public test::CanvasFixture {
protected:
    Text* MakeText(const std::string& content, const std::string& font, int size, float width,
                   float height = 60) {
        GameObject* object = GameObject::Create("lblTest");
        // Place counts y from the bottom, so Height - height puts the label's upper edge at the
        // top of the window.
        Place(object, canvas_, 0, Height - height, width, height);
        auto* text = object->AddComponent<Text>();
        text->text = content;
        text->font = font;
        text->fontSize = size;
        return text;
    }

    /// Which pixels of the last frame are lit.
    std::vector<bool> Ink() const {
        // Row by row from the top left, so equal indices in two results mean the same pixel.
        std::vector<bool> ink;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                ink.push_back(At(x, y).r > 128);
        return ink;
    }

    /// Pixels of the last frame that differ from the font's own drawing of a label's one line, white on the
    /// black of the window, at the top left of the window (a label at the top, aligned upper left).
    int DifferencesFromTheFontsOwnLine(const Text& label) {
        // The font belongs to the cache and is not closed here, unlike the two surfaces, which
        // this method frees.
        TTF_Font* font = FontCache::Current().Load(label.font, label.fontSize);
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, label.text.c_str(), SDL_Color{255, 255, 255, 255});
        // Converted to a known 32-bit layout so that alpha is surely the top byte of each pixel,
        // which the shift by 24 relies on.
        SDL_Surface* line = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(drawn);
        int differences = 0;
        // Looks only at the top 60 rows, the default label height, so a label placed lower does
        // not disturb the result.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < Width; ++x) {
                // Stays 0 outside the font's own picture, so stray ink beyond the line counts as a
                // difference too.
                int alpha = 0;
                if (x < line->w && y < line->h)
                    alpha = static_cast<int>(
                        static_cast<const uint32_t*>(line->pixels)[y * line->pitch / 4 + x] >> 24);
                // White text on black shows its coverage directly as brightness, so red can be
                // compared with alpha. Steps of up to 8 pass as rounding in blending.
                differences += std::abs(At(x, y).r - alpha) > 8 ? 1 : 0;
            }
        SDL_FreeSurface(line);
        return differences;
    }
};

TEST_F(TextTest, ChineseTextShowsItsOwnGlyphsNotMissingGlyphBoxes) {
    // Four characters no font has show the font's missing-glyph box four times; Chinese text must
    // look different from that in a font with Chinese, and the same in one without (which proves the
    // comparison can see boxes).
    struct Case {
        const char* font;
        bool glyphs;
    } cases[] = {{"Font/wqy-microhei", true}, {"Font/DejaVuSans", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        Text* text = MakeText("你好世界", c.font, 24, 120);
        Frame();
        std::vector<bool> chinese = Ink();
        text->text = "\U0010FFFD\U0010FFFD\U0010FFFD\U0010FFFD";
        Frame();
        std::vector<bool> boxes = Ink();
        int lit = static_cast<int>(std::count(chinese.begin(), chinese.end(), true));
        int different = 0;
        for (size_t i = 0; i < chinese.size(); ++i)
            different += chinese[i] != boxes[i] ? 1 : 0;
        // Both limits below are shares of the lit pixels, so they mean something only if enough
        // was drawn. With 400 lit pixels, real glyphs must differ from the boxes in more than 200,
        // and boxes from boxes in fewer than 20.
        ASSERT_GT(lit, 100) << "nothing was drawn";
        if (c.glyphs) {
            EXPECT_GT(different, lit / 2);
        } else {
            EXPECT_LT(different, lit / 20);
        }
        // The next label lies on the same spot, and this one would show through in its picture.
        text->GetGameObject()->SetActive(false);
    }
}

TEST_F(TextTest, LinesWrapBetweenWordsAndBetweenChineseCharacters) {
    struct Case {
        const char* name;
        const char* font;
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"words", "Font/DejaVuSans", "one two three", 60, {"one", "two", "three"}},
        {"room for two", "Font/DejaVuSans", "one two three", 85, {"one two", "three"}},
        {"line breaks", "Font/DejaVuSans", "one\n\ntwo", 200, {"one", "", "two"}},
        {"Chinese", "Font/wqy-microhei", "一二三四五六七八九十", 90, {"一二三四", "五六七八", "九十"}},
        {"mixed", "Font/wqy-microhei", "金币 gold", 45, {"金币", "gold"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* text = MakeText(c.text, c.font, 20, c.width);
        text->wrap = true;
        // A space at which a line wraps belongs to neither line, while an empty line between two
        // breaks is kept.
        EXPECT_EQ(text->Lines(), c.lines);
        text->wrap = false;
        // Without wrapping only explicit breaks split the text, and the case with the most of
        // them, "one\n\ntwo", has three lines.
        EXPECT_LE(text->Lines().size(), 3u);
    }
}

TEST_F(TextTest, AWordWiderThanALineIsSplitBetweenCharacters) {
    Text* text = MakeText("abcdefghijkl", "Font/DejaVuSans", 20, 40);
    std::vector<std::string> lines = text->Lines();
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (const std::string& line : lines) {
        joined += line;
        // Each line is measured as a label of its own, because PreferredWidth on the long label
        // would give the width of the unbroken text.
        Text* piece = MakeText(line, "Font/DejaVuSans", 20, 40);
        EXPECT_LE(piece->PreferredWidth(), 40) << line;
    }
    // Joining the pieces shows that no character was lost, doubled or replaced at a split.
    EXPECT_EQ(joined, "abcdefghijkl");
}

TEST_F(TextTest, AlignmentPlacesTheTextInItsRectangle) {
    Text* text = MakeText("Go", "Font/DejaVuSans", 20, 120, 100);
    struct Case {
        TextAnchor alignment;
        // The bands are 30 pixels wide and 25 high, a quarter of the 120 × 100 rectangle. Centred
        // text is short enough to miss all four.
        bool left, right, top, bottom; // which quarter bands of the rectangle hold ink
    } cases[] = {
        {TextAnchor::UpperLeft, true, false, true, false},
        {TextAnchor::MiddleCenter, false, false, false, false},
        {TextAnchor::LowerRight, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        text->alignment = c.alignment;
        Frame();
        auto lit = [](const test::Pixel& p) { return p.r > 128; };
        int y0 = Height - 100;
        EXPECT_EQ(Count(0, y0, 30, Height, lit) > 0, c.left);
        EXPECT_EQ(Count(90, y0, 120, Height, lit) > 0, c.right);
        EXPECT_EQ(Count(0, Height - 25, 120, Height, lit) > 0, c.top);
        EXPECT_EQ(Count(0, y0, 120, y0 + 25, lit) > 0, c.bottom);
    }
}

TEST_F(TextTest, GlyphsLandWhereTheFontDrawsTheWholeLine) {
    // Bearings that reach left of the pen ("j", "T"), digits, spaces and Chinese.
    struct Case {
        const char* font;
        const char* text;
    } cases[] = {{"Font/DejaVuSans", "Gold 120"},
                 {"Font/DejaVuSans", "jT AVATAR"},
                 {"Font/wqy-microhei", "金币 987"},
                 {"Font/wqy-microhei", "Tj yg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // As wide as the window and not wrapped, so the label is one line like the one the font
        // draws for comparison.
        Text* text = MakeText(c.text, c.font, 20, Width);
        text->wrap = false;
        Frame();
        EXPECT_EQ(DifferencesFromTheFontsOwnLine(*text), 0);
        text->GetGameObject()->SetActive(false);
    }
}

TEST_F(TextTest, LabelsOfOneFontShareAGlyphPageThatGrowsWithoutMovingGlyphs) {
    Text* gold = MakeText("Gold 120", "Font/DejaVuSans", 20, Width);
    Text* level = MakeText("Level 3", "Font/DejaVuSans", 20, Width);
    // Moves the second label to the bottom left, out of the rows in which the first is compared
    // with the font's line.
    level->GetRectTransform()->SetAnchoredPosition({0, 0});
    Frame();
    EXPECT_EQ(gold->MainTexture(), level->MainTexture());
    // Sharing one texture lets both labels go out in a single draw call.
    EXPECT_EQ(CanvasSystem::Current().LastDrawCalls(), 1);
    GlyphAtlas* atlas = FontCache::Current().Atlas("Font/DejaVuSans", 20);
    int rasterised = atlas->RasterisedGlyphs();
    gold->text = "Gold 121"; // every glyph already in the page
    Frame();
    EXPECT_EQ(atlas->RasterisedGlyphs(), rasterised);
    EXPECT_EQ(DifferencesFromTheFontsOwnLine(*gold), 0) << "the changed text is drawn as it now reads";
    gold->text = "Gold 129";
    Frame();
    // Of "Gold 129" only the 9 is new; the other characters are in the page from the earlier
    // texts.
    EXPECT_EQ(atlas->RasterisedGlyphs(), rasterised + 1);

    // Enough new glyphs (Latin-1, Greek, Cyrillic letters) to fill the first page several times over.
    int pageHeight = atlas->Page()->Height();
    std::string many;
    for (uint32_t c : {0xC0u, 0x391u, 0x410u})
        for (uint32_t k = 0; k < 60; ++k)
            many += TwoByteUtf8(c + k);
    level->text = many;
    Frame();
    EXPECT_GT(atlas->Page()->Height(), pageHeight);
    // The first label's text did not change, yet it must be drawn properly from the larger page.
    EXPECT_EQ(DifferencesFromTheFontsOwnLine(*gold), 0) << "an earlier label still finds its glyphs";
}

TEST_F(TextTest, UnchangedTextIsNotLaidOutAgain) {
    Text* text = MakeText("Gold 120", "Font/DejaVuSans", 20, 120);
    Frame();
    Frame();
    EXPECT_EQ(text->LayoutCount(), 1);
    text->color = {1, 0, 0, 1}; // a tint, not a new shape
    Frame();
    EXPECT_EQ(text->LayoutCount(), 1);
    // The new tint has to reach the screen even though the layout was reused.
    EXPECT_GT(Count(0, 0, Width, Height, test::IsRed), 0);
    text->text = "Gold 121";
    Frame();
    EXPECT_EQ(text->LayoutCount(), 2);
    text->GetRectTransform()->SetSizeDelta({60, 60}); // a new wrapping width
    Frame();
    EXPECT_EQ(text->LayoutCount(), 3);
}

TEST_F(TextTest, MissingFontDrawsNothingAndSaysSo) {
    // Set up before the label exists, so the error is caught whenever the font is first asked for.
    test::ExpectLoggedError expected("Font 'Font/NoSuchFont' cannot be opened");
    Text* text = MakeText("hello", "Font/NoSuchFont", 20, 120);
    Frame();
    EXPECT_EQ(text->MainTexture(), nullptr);
    EXPECT_EQ(Count(0, 0, Width, Height, [](const test::Pixel& p) { return p.r > 60; }), 0);
    EXPECT_EQ(text->PreferredWidth(), 0);
}

TEST_F(TextTest, PreferredSizeMeasuresTheText) {
    Text* text = MakeText("one two three", "Font/DejaVuSans", 20, 60);
    // Measures the unbroken line and ignores the label's width of 60, hence a result above 100.
    float oneLine = text->PreferredWidth();
    EXPECT_GT(oneLine, 100);
    EXPECT_LT(oneLine, 160);
    // Wrapped into three lines, about three line heights.
    float wrapped = text->PreferredHeight();
    // At 400 wide the text fits on one line. No frame is drawn in between, so the height must
    // follow the new size by itself.
    text->GetRectTransform()->SetSizeDelta({400, 60});
    float single = text->PreferredHeight();
    EXPECT_GT(single, 20);
    EXPECT_NEAR(wrapped, 3 * single, 0.2f * single);
}

} // namespace
} // namespace umbra
