/*
 * Runs colour and fade tweens on an image over simulated frames, reading its colour midway and at
 * the end, then checks that destroying the image's object mid-fade is harmless and that a tween
 * without a graphic is refused.
 */
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

using GraphicTweenTest = test::EngineFixture;

TEST_F(GraphicTweenTest, ColourAndFadeTweensDriveTheGraphicAndStopWithIt) {
    GameObject* object = GameObject::Create("picMask");
    object->AddComponent<RectTransform>();
    auto* image = object->AddComponent<Image>();
    image->color = {1, 1, 1, 1};
    Tweens::To(image, Color{0, 0, 1, 1}, 1).SetEase(Ease::Linear);
    Frames(25); // half a second
    EXPECT_NEAR(image->color.r, 0.5f, 0.03f);
    // Blue starts and ends at 1, so it must not dip on the way.
    EXPECT_NEAR(image->color.b, 1.0f, 1e-5f);
    Frames(30);
    EXPECT_EQ(image->color, (Color{0, 0, 1, 1}));

    Tweens::Fade(image, 0, 1).SetEase(Ease::Linear);
    Frames(25);
    EXPECT_NEAR(image->color.a, 0.5f, 0.03f);
    EXPECT_EQ(image->color.b, 1.0f); // a fade leaves the colour alone
    // The finished colour tween is no longer counted; only the fade is, and it is still half way
    // when its object is destroyed.
    EXPECT_EQ(Tweens::Count(image), 1);
    engine->Destroy(object);
    Frames(30); // must not write to the destroyed graphic

    test::ExpectLoggedError refused("A colour tween was started without a graphic");
    EXPECT_FALSE(Tweens::To(nullptr, Color{}, 1).IsActive());
}

} // namespace
} // namespace umbra
