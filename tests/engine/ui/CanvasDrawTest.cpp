/*
 * Builds interface objects under the fixture's canvas, draws them with Frame() and judges the
 * result by reading back pixels of the last frame with AtScreen and Count. A changed component
 * shows only after another Frame(), so the tests that alter one draw again before they look.
 * Positions are screen pixels from the bottom left, and most expected values are plain areas or
 * points worked out from the rectangle handed to Place. Area checks allow a margin for edge
 * pixels, while checks for stray colour demand an exact count.
 */
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/CanvasFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace umbra {
namespace {

using CanvasDrawTest = test::CanvasFixture;
using test::IsBlack;
using test::IsRed;
using test::Pixel;

constexpr Color Red{1, 0, 0, 1};

// One image is reused for all the fill cases. The drawn area is compared with the expected share,
// then one point that must be filled and one that must stay empty show that the right part was
// filled, which the area alone cannot tell: left half and right half both cover 0.5.
TEST_F(CanvasDrawTest, FilledImagesCoverTheirShareOfTheRectangle) {
    // A 100 × 100 image from (10, 30) to (110, 130).
    GameObject* object = GameObject::Create("picSlider");
    Place(object, canvas_, 10, 30, 100, 100);
    auto* image = object->AddComponent<Image>();
    image->color = Red;
    image->type = Image::Type::Filled;

    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float share;                  // of the rectangle
        // A negative x means there is no such point to check: an empty image has no inside and a
        // full one no outside.
        Vector2 inside, outside;      // points in the unit square of the rectangle
    } cases[] = {
        {"left half", Image::FillMethod::Horizontal, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"right half", Image::FillMethod::Horizontal, 1, true, 0.5f, 0.5f, {0.75f, 0.5f}, {0.25f, 0.5f}},
        {"bottom quarter", Image::FillMethod::Vertical, 0, true, 0.25f, 0.25f, {0.5f, 0.1f}, {0.5f, 0.4f}},
        {"top quarter", Image::FillMethod::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.6f}},
        {"quarter turn from the top", Image::FillMethod::Radial360, 2, true, 0.25f, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {"quarter turn the other way", Image::FillMethod::Radial360, 2, false, 0.25f, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f}},
        {"three quarters from the bottom", Image::FillMethod::Radial360, 0, true, 0.75f, 0.75f, {0.25f, 0.25f}, {0.75f, 0.25f}},
        {"half a corner sweep", Image::FillMethod::Radial90, 0, true, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {"half a half turn", Image::FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"nothing", Image::FillMethod::Horizontal, 0, true, 0.0f, 0.0f, {-1, -1}, {0.5f, 0.5f}},
        {"more than all is all", Image::FillMethod::Radial360, 0, true, 3.0f, 1.0f, {0.5f, 0.5f}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every fill setting is written in each case, so nothing carries over from the case
        // before.
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        Frame();
        // The rectangle holds 100 × 100 = 10000 pixels, so 5000 red ones give a share of 0.5. The
        // margin of 0.02 below lets slanted radial edges be off by 200 pixels.
        float covered = static_cast<float>(Count(10, 30, 110, 130, IsRed)) / 10000.0f;
        EXPECT_NEAR(covered, c.share, 0.02f);
        // The whole window must hold exactly as many red pixels as the rectangle; a single one
        // elsewhere makes the counts differ.
        EXPECT_EQ(Count(0, 0, Width, Height, IsRed), Count(10, 30, 110, 130, IsRed)) << "drawn outside its rectangle";
        // Turns a unit point into a pixel of the rectangle: {0.25, 0.5} becomes (10 + 25, 30 + 50)
        // = (35, 80).
        auto at = [&](Vector2 unit) { return AtScreen(10 + static_cast<int>(unit.x * 100), 30 + static_cast<int>(unit.y * 100)); };
        if (c.inside.x >= 0) {
            EXPECT_TRUE(IsRed(at(c.inside))) << at(c.inside);
        }
        if (c.outside.x >= 0) {
            EXPECT_TRUE(IsBlack(at(c.outside))) << at(c.outside);
        }
    }
}

TEST_F(CanvasDrawTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    // A 12 × 12 picture: a red frame 4 pixels wide around a white middle.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 12, 12, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Columns and rows 0 to 3 and 8 to 11 are frame, which leaves a white middle of 4 × 4
            // pixels.
            bool edge = x < 4 || x >= 8 || y < 4 || y >= 8;
            // Rows are stepped by the pitch, in bytes, because a surface may pad its rows beyond
            // width × 4.
            auto* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            p[0] = 255, p[1] = edge ? 0 : 255, p[2] = edge ? 0 : 255, p[3] = 255;
        }
    auto sprite = Sprite::WholeTexture(std::shared_ptr<Texture>(Texture::FromSurface(surface, "frame")), "");
    // The borders must match the painted frame: a narrower border would leave some red in the part
    // that stretches.
    sprite->border = {4, 4, 4, 4};
    GameObject* object = GameObject::Create("picFrame");
    Place(object, canvas_, 10, 10, 100, 60);
    auto* image = object->AddComponent<Image>();
    image->sprite = sprite;
    image->type = Image::Type::Sliced;
    Frame();
    // The frame stays 4 pixels wide however far the image stretches; the middle is white.
    EXPECT_TRUE(IsRed(AtScreen(11, 40)));
    // The image spans x 10 to 110 and y 10 to 70, so the right border is x 106 to 109 and the top
    // one y 66 to 69.
    EXPECT_TRUE(IsRed(AtScreen(108, 40)));
    EXPECT_TRUE(IsRed(AtScreen(60, 68)));
    // This point and the next tell slicing from plain stretching. Stretched as a whole, the left
    // frame would be 100 × 4 / 12 = 33 pixels wide and reach x = 43, and the bottom one 60 × 4 /
    // 12 = 20 pixels high and reach y = 30, so both points would be red.
    EXPECT_TRUE(test::Near(AtScreen(40, 40), 255, 255, 255, 40)) << AtScreen(40, 40);
    EXPECT_TRUE(test::Near(AtScreen(60, 20), 255, 255, 255, 40)) << AtScreen(60, 20);

    // Without its middle only the frame shows.
    image->fillCenter = false;
    Frame();
    EXPECT_TRUE(IsBlack(AtScreen(60, 40))) << AtScreen(60, 40);
    // The frame must still be there, or an image that draws nothing at all would pass the check
    // above.
    EXPECT_TRUE(IsRed(AtScreen(11, 40)));
}

TEST_F(CanvasDrawTest, AHiddenVectorPictureIsRasterisedAheadAtItsSizeAndShowsAsItWouldHave) {
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "Texture");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the sprite is loaded from it.
    std::ofstream(folder / "Texture" / "Red.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
        << R"(<rect width="16" height="16" fill="#ff0000"/></svg>)";
    // Replaces the asset root chosen in SetUp, and has to come before SetSprite so that the path
    // is looked up in the temporary folder. The next test's SetUp sets the usual root again.
    Resources::SetRoot(folder.Path());
    GameObject* panel = GameObject::Create("Panel");
    Place(panel, canvas_, 10, 10, 80, 60);
    auto* image = panel->AddComponent<Image>();
    image->SetSprite("Texture/Red");
    // Hidden before the first frame, so the raster that the next checks find cannot come from
    // drawing the image.
    panel->SetActive(false);
    Texture& texture = *image->sprite->texture;
    Frame();
    // Started at the width it will be drawn at (80 pixels: a raster 128 wide), not yet uploaded.
    EXPECT_EQ(texture.RastersInPreparation(), 1u);
    EXPECT_EQ(texture.RasterCount(), 0u);

    panel->SetActive(true);
    Frame();
    // A single frame after showing the panel is enough: the prepared raster is counted as finished
    // and the red square is already on screen, with no blank frame between.
    EXPECT_EQ(texture.RastersInPreparation(), 0u);
    EXPECT_EQ(texture.RasterCount(), 1u);
    // The full rectangle is 80 × 60 = 4800 pixels; a picture drawn smaller or not at all falls far
    // outside the margin of 200.
    EXPECT_NEAR(Count(10, 10, 90, 70, IsRed), 80 * 60, 200);
    EXPECT_TRUE(IsBlack(AtScreen(100, 40))) << AtScreen(100, 40);
}

TEST_F(CanvasDrawTest, PreserveAspectFitsTheSpriteInsideItsRectangle) {
    GameObject* object = GameObject::Create("picIcon");
    Place(object, canvas_, 10, 10, 100, 50);
    auto* image = object->AddComponent<Image>();
    image->sprite = SolidSprite(Red, 8); // square
    image->preserveAspect = true;
    Frame();
    // A 50 × 50 square in the 100 × 50 rectangle, on the side of the pivot (the lower left corner).
    EXPECT_NEAR(Count(10, 10, 110, 60, IsRed), 2500, 150);
    // The fitted square covers x 10 to 60, so (35, 35) is its centre, and (85, 35) is the middle
    // of the half that stays empty.
    EXPECT_TRUE(IsRed(AtScreen(35, 35))) << AtScreen(35, 35);
    EXPECT_TRUE(IsBlack(AtScreen(85, 35))) << AtScreen(85, 35);
}

TEST_F(CanvasDrawTest, RawImageShowsTheChosenPartOfItsTexture) {
    GameObject* object = GameObject::Create("rawPattern");
    Place(object, canvas_, 0, 0, 100, 100);
    auto* raw = object->AddComponent<RawImage>();
    raw->texture = SolidTexture({Red, {0, 0, 1, 1}}, 16, 16); // red left half, blue right half
    // The values are x, y, width and height as fractions of the texture, so u runs from 0.5 to 1.
    // With the full texture, the point at x = 20 checked below would have u = 0.2 and be red.
    raw->uvRect = {0.5f, 0, 0.5f, 1};                         // the right half only
    Frame();
    EXPECT_EQ(Count(0, 0, 100, 100, IsRed), 0);
    EXPECT_TRUE(test::Near(AtScreen(20, 50), 0, 0, 255, 40)) << AtScreen(20, 50);
}

TEST_F(CanvasDrawTest, MasksClipTheirChildrenAndTheirPointerEvents) {
    GameObject* viewport = GameObject::Create("Viewport");
    Place(viewport, canvas_, 40, 40, 40, 40);
    viewport->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content");
    // Place takes screen pixels even under a nested parent, as it subtracts the parent's corner.
    // The content therefore covers (0, 0) to (120, 160) and sticks out of the mask, which covers
    // (40, 40) to (80, 80), on every side.
    Place(content, viewport->GetTransform(), 0, 0, 120, 160);
    auto* image = content->AddComponent<Image>();
    image->color = Red;
    Frame();
    // Only the mask's 40 × 40 = 1600 pixels of the much larger content may remain.
    EXPECT_NEAR(Count(0, 0, Width, Height, IsRed), 1600, 60);
    EXPECT_TRUE(IsRed(AtScreen(60, 60)));
    // This point lies inside the content but left of the mask, so black here is due to clipping
    // alone.
    EXPECT_TRUE(IsBlack(AtScreen(30, 60)));
    // The event system asks the graphic; a point clipped away must not reach it.
    EXPECT_TRUE(image->Raycast({60, 60}, nullptr));
    EXPECT_FALSE(image->Raycast({30, 60}, nullptr));

    // A turned mask clips exactly, not to the box around it.
    viewport->GetTransform()->SetLocalEulerAngles({0, 0, 45});
    Frame();
    EXPECT_NEAR(Count(0, 0, Width, Height, IsRed), 1600, 120);

    // A mask that hides its own picture still clips.
    viewport->GetTransform()->SetLocalEulerAngles({0, 0, 0});
    // The rectangle mask is switched off so that the Mask added below is the only thing left that
    // can clip.
    viewport->GetComponent<RectMask2D>()->SetEnabled(false);
    viewport->AddComponent<Image>()->color = {0, 0, 1, 1};
    viewport->AddComponent<Mask>()->showMaskGraphic = false;
    Frame();
    EXPECT_NEAR(Count(0, 0, Width, Height, IsRed), 1600, 60);
    // Accepts any pixel with a clear share of blue, not just pure blue, so a mask picture blended
    // with something else would be noticed too.
    EXPECT_EQ(Count(0, 0, Width, Height, [](const Pixel& p) { return p.b > 100; }), 0);
}

TEST_F(CanvasDrawTest, LaterSortingOrderDrawsOnTopOfEarlierAndOfTheWorld) {
    GameObject* ground = GameObject::Create("sprite");
    ground->GetTransform()->SetEulerAngles({90, 0, 0});
    ground->AddComponent<SpriteRenderer>()->sprite = SolidSprite({0, 1, 0, 1}, 8);

    RectTransform* top = MakeCanvas("Top", 5);
    GameObject* red = GameObject::Create("red");
    // Red covers x 0 to 60 and blue x 0 to 120, so (30, 80) lies under both and (90, 80) under
    // blue alone.
    Place(red, top, 0, 0, 60, 160);
    red->AddComponent<Image>()->color = Red;
    GameObject* blue = GameObject::Create("blue");
    Place(blue, canvas_, 0, 0, 120, 160); // order 0: under the red one though made later
    blue->AddComponent<Image>()->color = {0, 0, 1, 0.5f};
    Frame();
    EXPECT_TRUE(IsRed(AtScreen(30, 80))) << AtScreen(30, 80);
    // The half-transparent blue lies over the world's green sprite, so the world was drawn first.
    Pixel middle = AtScreen(90, 80);
    EXPECT_GT(middle.b, 100) << middle;
    // Half blue over green leaves roughly 128 of each. Had the opaque sprite been drawn last, no
    // blue would be left here.
    Pixel overSprite = AtWorld({0, 0, 0});
    EXPECT_GT(overSprite.g, 80) << overSprite;
    EXPECT_GT(overSprite.b, 80) << overSprite;

    // Moves the red canvas below the one of order 0. Half blue over red gives about (128, 0, 128),
    // which is too far from pure red for IsRed and still above 100 in blue.
    top->GetGameObject()->GetComponent<Canvas>()->sortingOrder = -1;
    Frame();
    EXPECT_FALSE(IsRed(AtScreen(30, 80))) << AtScreen(30, 80);
    EXPECT_GT(AtScreen(30, 80).b, 100);
}

} // namespace
} // namespace umbra
