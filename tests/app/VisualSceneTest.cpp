#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/SceneScreenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace umbra {
namespace {

using test::Rgb;

// The developer's visual scene, rendered headless as the program does and read back from its screenshot.
class VisualSceneTest : public test::SceneScreenshot {
protected:
    VisualSceneTest() : SceneScreenshot("Scenes/VisualTest") {}
};

TEST_F(VisualSceneTest, EveryKindOfRendererShowsWhereTheCameraSays) {
    const Rgb ground = AtWorld({-4.5f, 0, 3.5f});
    EXPECT_GT(ground.g, ground.r) << ground; // the green-grey floor tile
    EXPECT_GT(ground.g, 100) << ground;

    const Rgb hero = AtWorld({0.6f, 0.02f, -2.2f});
    EXPECT_GT(hero.b, hero.r + 60) << hero;
    const Rgb guard = AtWorld({-1.2f, 0.02f, 3});
    EXPECT_GT(guard.r, guard.g + 60) << guard;
    const Rgb coin = AtWorld({2.2f, 0.6f, -3.3f});
    EXPECT_GT(coin.r, 200) << coin;
    EXPECT_LT(coin.b, 100) << coin;

    // The fan is half transparent: yellower than the floor, yet the floor still shows through.
    const Rgb fan = AtWorld({-1.2f, 0.02f, 1.6f});
    EXPECT_GT(fan.r, ground.r + 25) << fan << " over " << ground;
    EXPECT_LT(fan.b, ground.b) << fan << " over " << ground;
    EXPECT_GT(fan.b, 90) << fan;

    const Rgb route = AtWorld({0.4f, 0.05f, -1.35f});
    EXPECT_GT(std::min({route.r, route.g, route.b}), 200) << route;

    // A box's top and its side towards the camera are shaded apart.
    const Rgb top = AtWorld({-1.5f, 1.5f, 5.5f});
    const Rgb side = AtWorld({-1.5f, 0.75f, 5.1f});
    EXPECT_GT(top.r, top.b) << top;
    EXPECT_GT(std::abs(top.r - side.r), 10) << top << " beside " << side;
}

TEST_F(VisualSceneTest, InterfaceDrawsOverTheWorld) {
    // Overlay canvases live in screen pixels, y up, so their corners say where to look.
    auto corners = [](const char* path) {
        auto* rect = dynamic_cast<RectTransform*>(Engine::Current().Find(path)->GetTransform());
        return rect->GetWorldCorners();
    };
    auto atScreen = [this](float x, float y) {
        return At(static_cast<int>(x), Height - 1 - static_cast<int>(y));
    };

    // The health bar is filled to 0.65 of its width.
    auto bar = corners("Canvas/Panel/picHealth");
    float midY = (bar[0].y + bar[2].y) / 2;
    const Rgb filled = atScreen(bar[0].x + 0.55f * (bar[2].x - bar[0].x), midY);
    const Rgb empty = atScreen(bar[0].x + 0.75f * (bar[2].x - bar[0].x), midY);
    EXPECT_GT(filled.r, 180) << filled;
    EXPECT_LT(filled.g, 80) << filled;
    EXPECT_LT(empty.r, 90) << empty;

    // The mission list is taller than its viewport, and the viewport's mask cuts its third row off.
    auto view = corners("Canvas/Missions");
    auto row = corners("Canvas/Missions/Content/Row2");
    ASSERT_LT(row[0].y, view[0].y) << "the third row reaches below the viewport";
    float rowX = (row[0].x + row[2].x) / 2 + 20; // right of the label
    const Rgb inside = atScreen(rowX, view[0].y + 4);
    const Rgb below = atScreen(rowX, view[0].y - 4);
    EXPECT_GT(inside.b, inside.g + 40) << inside; // the purple row
    EXPECT_LT(below.b, below.g + 20) << below;    // the world under the cut
}

TEST_F(VisualSceneTest, TheBurstScattersAroundItsEmitter) {
    Vector3 centre = camera_->WorldToScreenPoint({-3, 1.2f, -1.5f});
    int orange = 0;
    for (int dy = -60; dy <= 60; ++dy)
        for (int dx = -60; dx <= 60; ++dx) {
            Rgb c = At(static_cast<int>(centre.x) + dx, Height - static_cast<int>(centre.y) + dy);
            if (c.r > 200 && c.g > 60 && c.g < 190 && c.b < 80) ++orange;
        }
    EXPECT_GT(orange, 50);
}

} // namespace
} // namespace umbra
