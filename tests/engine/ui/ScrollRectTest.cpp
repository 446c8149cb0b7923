/*
 * Drives a scroll view with simulated fingers and scrollbars and reads back the content's
 * position. The view is 200 tall over 600 of content, so the content's y runs from 0 at the top to
 * 400 at the bottom, while the normalised position runs the other way, from 1 to 0. Drags pass
 * through the same touch path as taps, which lets the tests check who wins when a button lies
 * under a scrolling finger.
 */
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

// A 200 by 200 view at the screen centre over a column 600 tall whose top starts at the view's top.
class ScrollRectTest : public test::UiFixture {
protected:
    // The content is anchored and pivoted at its top centre, so its anchored y is exactly the
    // distance scrolled: 0 shows the top and positive values move the content up.
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* canvas = MakeCanvas("canvas");
        RectTransform* view = MakeImage("view", canvas, {200, 200});
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        content = MakeImage("content", view, {200, 600});
        content->SetAnchorMin({0.5f, 1});
        content->SetAnchorMax({0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->horizontal = false;
    }
    /// A finger that goes down at the view's centre and moves in steps of dy, one a frame.
    void DragBy(float dy, int steps = 5, bool lift = true) {
        Vector2 at = Screen({0, 0});
        Finger(TouchPhase::Began, at);
        for (int i = 0; i < steps; ++i) {
            at.y += dy / steps;
            Finger(TouchPhase::Moved, at);
        }
        if (lift) Finger(TouchPhase::Ended, at);
    }
    float ContentY() const { return content->AnchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DragScrollsByTheFingersTravelAfterTheThreshold) {
    scroll->inertia = false;
    DragBy(120, 6); // the drag starts at the first step past 10 pixels, 20 pixels up
    // Six steps of 20: the first starts the drag and the other five scroll 100. A quarter of the
    // 400 travel is gone, so the normalised position is 0.75.
    EXPECT_NEAR(ContentY(), 100, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.75f, 1e-4f);
    Frames(10);
    EXPECT_NEAR(ContentY(), 100, 1e-3f) << "without inertia it stops where it was let go";
}

struct PullCase {
    const char* name;
    ScrollRect::MovementType type;
    float lowestWhilePulled, highestWhilePulled; // content y while pulled 100 down past its top
    float afterRelease;
};

// Pulls the content down from its top, where there is nothing more to show. Five steps of -20
// leave 80 of travel after the threshold, so an unrestricted view sits at -80, an elastic one
// somewhere short of that, and a clamped one at 0.
TEST_F(ScrollRectTest, PullPastTheEdgeStopsSpringsBackOrStays) {
    const PullCase cases[] = {
        {"clamped stops at the edge", ScrollRect::MovementType::Clamped, 0, 0, 0},
        {"elastic follows against resistance and springs back", ScrollRect::MovementType::Elastic, -79, -20, 0},
        {"unrestricted follows and stays", ScrollRect::MovementType::Unrestricted, -80, -80, -80},
    };
    for (const PullCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one view, so position and leftover velocity are cleared before the next
        // one.
        content->SetAnchoredPosition({0, 0});
        scroll->StopMovement();
        scroll->movementType = c.type;
        scroll->inertia = false;
        DragBy(-100, 5, false);
        EXPECT_GE(ContentY(), c.lowestWhilePulled - 1e-3f);
        EXPECT_LE(ContentY(), c.highestWhilePulled + 1e-3f);
        Finger(TouchPhase::Ended, Screen({0, -100}));
        // Sixty frames give the elastic view time to return; the other two must not drift in the
        // same span.
        Frames(60);
        EXPECT_NEAR(ContentY(), c.afterRelease, 0.5f);
        EXPECT_NEAR(scroll->Velocity().y, 0, 1e-3f);
    }
}

TEST_F(ScrollRectTest, InertiaCarriesOnAndSlowsDownWithinTheClamp) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Two steps of 50: one starts the drag and the other moves the content, which gives it a speed
    // to carry on with after the lift.
    DragBy(100, 2);
    float released = ContentY();
    float speed = scroll->Velocity().y;
    ASSERT_GT(speed, 0);
    Frames(5);
    EXPECT_GT(ContentY(), released);
    EXPECT_LT(scroll->Velocity().y, speed);
    Frames(300);
    // The speed has to reach zero, not just become small, and the content must not have passed its
    // end at 400.
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0);
    EXPECT_LE(ContentY(), 400 + 1e-3f);
    EXPECT_GE(scroll->VerticalNormalizedPosition(), -1e-4f);
}

// Checks both directions of the link: moving the view updates the bar, and setting the bar's value
// moves the view. The content moves at once, while the listener and the bar are checked only after
// a frame.
TEST_F(ScrollRectTest, NormalisedPositionMovesTheContentAndItsScrollbar) {
    RectTransform* track = MakeRect("track", scroll->GetRectTransform(), {20, 200});
    RectTransform* handle = MakeImage("handle", track, {0, 0});
    auto* bar = track->GetGameObject()->AddComponent<Scrollbar>();
    bar->handleRect = handle;
    bar->direction = Scrollbar::Direction::BottomToTop;
    scroll->verticalScrollbar = bar;
    std::vector<Vector2> told;
    scroll->onValueChanged.AddListener([&](Vector2 p) { told.push_back(p); });

    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(ContentY(), 400, 1e-3f) << "the bottom of the content shows";
    Frames(1);
    ASSERT_FALSE(told.empty());
    EXPECT_NEAR(told.back().y, 0, 1e-4f);
    // A third of the content is visible (200 of 600), so the handle takes a third of the 200
    // track, about 66.7.
    EXPECT_NEAR(bar->Size(), 1.0f / 3, 1e-4f);
    EXPECT_NEAR(bar->Value(), 0, 1e-4f);
    EXPECT_NEAR(Height(*handle), 200.0f / 3, 1e-3f);

    bar->SetValue(0.5f);
    EXPECT_NEAR(ContentY(), 200, 1e-3f) << "the bar drives the view";
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(ScrollRectTest, DraggingTheScrollbarHandleScrollsTheView) {
    RectTransform* track = MakeRect("track", scroll->GetRectTransform(), {20, 200});
    track->SetAnchoredPosition({110, 0}); // beside the view
    RectTransform* handle = MakeImage("handle", track, {0, 0});
    auto* bar = track->GetGameObject()->AddComponent<Scrollbar>();
    bar->handleRect = handle;
    bar->direction = Scrollbar::Direction::BottomToTop;
    scroll->verticalScrollbar = bar;
    Frames(1);
    ASSERT_NEAR(bar->Value(), 1, 1e-4f) << "the top of the content shows";
    // The handle fills the top third of the track; grab it a little below its centre.
    Vector2 grip = Screen({110, 60});
    Finger(TouchPhase::Began, grip);
    // The handle has 200 - 66.7 = 133.3 of free track, so moving it by 66.7 takes the value from 1
    // to 0.5. The whole movement counts here, with no threshold taken off.
    Finger(TouchPhase::Moved, grip - Vector2(0, 200.0f / 3));
    EXPECT_NEAR(bar->Value(), 0.5f, 1e-3f);
    EXPECT_NEAR(ContentY(), 200, 0.1f);
    Finger(TouchPhase::Moved, grip - Vector2(0, 500));
    EXPECT_FLOAT_EQ(bar->Value(), 0) << "the handle stops at the end of the track";
    EXPECT_NEAR(ContentY(), 400, 1e-3f);
    Finger(TouchPhase::Ended, grip - Vector2(0, 500));
}

TEST_F(ScrollRectTest, DraggingAButtonScrollsInsteadOfClicking) {
    scroll->inertia = false;
    // The content's centre is 200 below the view's centre at the start, so an offset of 200 puts
    // the row right under the finger.
    RectTransform* row = MakeImage("row", content, {200, 50}, {0, 200}); // at the view centre
    int clicks = 0;
    row->GetGameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Vector2 onRow = Screen({0, 0});
    Finger(TouchPhase::Began, onRow);
    EXPECT_EQ(row->GetGameObject()->GetComponent<Button>()->CurrentSelectionState(),
              Selectable::SelectionState::Pressed);
    // The move to 30 crosses the threshold and starts the drag; only the 10 after it scroll. The
    // release is still over the row, so the click is withheld because of the drag and not because
    // the finger left the button.
    Finger(TouchPhase::Moved, onRow + Vector2(0, 30));
    Finger(TouchPhase::Moved, onRow + Vector2(0, 40));
    EXPECT_NE(row->GetGameObject()->GetComponent<Button>()->CurrentSelectionState(),
              Selectable::SelectionState::Pressed)
        << "the drag took the press away";
    Finger(TouchPhase::Ended, onRow + Vector2(0, 40));
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(ContentY(), 10, 1e-3f);
    Tap(Screen({0, 10}));
    EXPECT_EQ(clicks, 1) << "a tap without a drag still clicks";
}

// The same tap is made before and after adding the mask, so the first click proves that the button
// is reachable there and the mask alone stops the second.
TEST_F(ScrollRectTest, RowsScrolledOutOfAMaskedViewTakeNoTaps) {
    RectTransform* row = MakeImage("row", content, {200, 50}, {0, 0}); // 300 below the view's top: hidden
    int clicks = 0;
    row->GetGameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Vector2 belowView = Screen({0, -200});
    Tap(belowView);
    EXPECT_EQ(clicks, 1) << "without a mask the hidden row is still under the finger";
    scroll->GetGameObject()->AddComponent<RectMask2D>();
    Tap(belowView);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace umbra
