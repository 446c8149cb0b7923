/*
 * Checks where an automatic finger should touch the screen, for buttons and for points in the
 * world. Buttons are laid out on two canvases, and each point offered for one is proved by a real
 * tap that has to reach its click listener. World points are projected through a camera looking
 * down, and those off the screen are pulled back to a margin inside its edge.
 */
#include "game/autoplay/ScreenPoints.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/autoplay/TouchDriver.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace umbra::game {
namespace {

class ScreenPointsTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        EventSystem::Get();
    }
    Button* MakeButton(const std::string& name, RectTransform* parent, Vector2 at) {
        auto* button = MakeImage(name, parent, {100, 50}, at)->GetGameObject()->AddComponent<Button>();
        // The name is captured by value because the listener runs long after the parameter is
        // gone.
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    std::vector<std::string> clicks;
};

TEST_F(ScreenPointsTest, ButtonIsOfferedOnlyWhereTheFingersTapClicksIt) {
    RectTransform* low = MakeCanvas("low", 0);
    RectTransform* high = MakeCanvas("high", 5);
    Button* free = MakeButton("free", low, {0, -300});
    Button* labelled = MakeButton("labelled", low, {200, -300});
    // The label lies over the button's centre and takes raycasts itself, yet a tap on it must
    // still count as a click on its parent.
    MakeImage("label", labelled->GetRectTransform(), {60, 20});
    Button* covered = MakeButton("covered", low, {0, 200});
    // The panel's canvas sorts at 5 above 0, and its 300 by 100 hides the whole 100 by 50 button
    // beneath.
    MakeImage("panel", high, {300, 100}, {0, 200});
    Button* hidden = MakeButton("hidden", low, {-200, 0});
    hidden->GetGameObject()->SetActive(false);
    Button* dimmed = MakeButton("dimmed", low, {200, 0});
    dimmed->SetInteractable(false);
    Frames(1);

    struct Case {
        Button* button;
        bool offered;
    };
    for (const Case& c : {Case{free, true}, Case{labelled, true}, Case{covered, false}, Case{hidden, false},
                          Case{dimmed, false}}) {
        SCOPED_TRACE(c.button->GetGameObject()->Name());
        std::optional<Vector2> point = ClickPointOf(*c.button->GetGameObject());
        ASSERT_EQ(point.has_value(), c.offered);
        if (!point) continue;
        // Cleared for each case, so that the comparison below sees the clicks of this tap alone.
        clicks.clear();
        TouchDriver finger;
        ASSERT_TRUE(finger.Tap(Input::Get(), *point, engine->FrameCount()));
        Frames(TouchDriver::kFramesPerTap);
        EXPECT_EQ(clicks, std::vector<std::string>{c.button->GetGameObject()->Name()});
    }
}

TEST_F(ScreenPointsTest, WorldPointsOffTheScreenAreTouchedAtItsEdgeTowardsThem) {
    // Looking straight down from 10 above the origin onto a 720 x 1280 screen.
    GameObject* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 10, 0});
    eye->GetTransform()->SetEulerAngles({90, 0, 0});
    Camera* camera = eye->AddComponent<Camera>();
    const Vector2 screen{720, 1280};

    std::optional<Vector2> centre = WorldOnScreen(*camera, {0, 0, 0}, screen, 8);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 360, 0.5f);
    EXPECT_NEAR(centre->y, 640, 0.5f);
    EXPECT_EQ(TowardsOnScreen(*camera, {0, 0, 0}, screen, 40), centre) << "a point on screen stays put";

    const Vector3 farRight{100, 0, 0};
    EXPECT_FALSE(WorldOnScreen(*camera, farRight, screen, 8));
    std::optional<Vector2> edge = TowardsOnScreen(*camera, farRight, screen, 40);
    ASSERT_TRUE(edge);
    // The margin of 40 puts the right edge at 720 - 40 = 680. The point lies straight to the
    // right, so the height stays at the centre's 640.
    EXPECT_NEAR(edge->x, 680, 0.5f);
    EXPECT_NEAR(edge->y, 640, 0.5f);

    // Off on both axes: the nearer edge stops it, and the direction from the centre is kept.
    Vector2 shown{camera->WorldToScreenPoint({30, 0, 40}).x, camera->WorldToScreenPoint({30, 0, 40}).y};
    std::optional<Vector2> corner = TowardsOnScreen(*camera, {30, 0, 40}, screen, 40);
    ASSERT_TRUE(corner);
    // The inset edges are at 40 and 680 across and at 40 and 1240 up; the point has to lie on at
    // least one.
    EXPECT_TRUE(std::abs(corner->x - 680) < 0.5f || std::abs(corner->x - 40) < 0.5f ||
                std::abs(corner->y - 1240) < 0.5f || std::abs(corner->y - 40) < 0.5f);
    // Both directions are taken from the screen centre, and a dot product of 1 means they agree.
    // Clamping each axis on its own would bend the line and fail here.
    Vector2 wanted = glm::normalize(shown - screen * 0.5f), got = glm::normalize(*corner - screen * 0.5f);
    EXPECT_NEAR(glm::dot(wanted, got), 1, 1e-4f);

    EXPECT_FALSE(WorldOnScreen(*camera, {0, 20, 0}, screen, 8)) << "behind the camera";
    // A point behind the camera gets no touch point at all, not even one at the edge.
    EXPECT_FALSE(TowardsOnScreen(*camera, {0, 20, 0}, screen, 40));
}

} // namespace
} // namespace umbra::game
