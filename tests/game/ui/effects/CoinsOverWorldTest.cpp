/*
 * Draws the packaged coin effect over a flat blue ground and judges it by counting gold pixels in
 * the frame read back. The fixture sets up ground and canvas, and the test compares frames before,
 * during and after one run. The count has to be zero before and after, so that the gold in between
 * can come only from the effect.
 */
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/effects/UICurrencyCollect.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

// The shipped effect drawn headless over a blue world, read back pixel by pixel.
class CoinsOverWorldTest : public test::OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        Resources::SetRoot(UMBRA_ASSET_DIR);
        // A fixed seed makes the random burst the same in each run of the test.
        Random::InitState(3);
        GameObject* ground = GameObject::Create("ground");
        // Turns the sprite from upright to lying flat, as a floor.
        ground->GetTransform()->SetEulerAngles({90, 0, 0});
        ground->GetTransform()->SetLocalScale({40, 40, 1});
        ground->AddComponent<SpriteRenderer>()->SetSprite(SolidSprite({0, 0, 1, 1}));
        GameObject* canvas = GameObject::Create("Canvas");
        view = canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }

    /// Pixels of the last frame in the coin's golds: much more red than blue, fairly green.
    int GoldPixels() const {
        int gold = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                test::Pixel p = At(x, y);
                // The blue ground fails on red, and white fails the last condition, as its red
                // does not exceed its blue.
                if (p.r > 150 && p.g > 90 && p.r > p.b + 80) ++gold;
            }
        return gold;
    }

    RectTransform* view = nullptr;
};

TEST_F(CoinsOverWorldTest, TheCoinsShowOnTheCanvasOverTheWorldOnlyWhileTheyPlay) {
    Frame();
    ASSERT_TRUE(test::Near(At(Width / 2, Height / 2), 0, 0, 255)) << At(Width / 2, Height / 2);
    EXPECT_EQ(GoldPixels(), 0) << "the template's icon is not drawn";

    // Start and target are the same point, so the coins gather where they burst.
    UICurrencyCollect* effect = UICurrencyCollect::Get(100, {0, 0, 0}, {0, 0, 0}, view);
    ASSERT_NE(effect, nullptr);
    Frame();
    EXPECT_GT(GoldPixels(), 1000) << "coins burst from the middle";
    for (int i = 0; i < 20; ++i)
        Frame(); // hanging at the burst's end
    EXPECT_GT(GoldPixels(), 1000) << "coins hang around the middle";

    for (int i = 0; i < 50; ++i)
        Frame();
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(GoldPixels(), 0) << "no coin is left once they arrived";
    EXPECT_TRUE(test::Near(At(Width / 2, Height / 2), 0, 0, 255));
}

} // namespace
} // namespace umbra
