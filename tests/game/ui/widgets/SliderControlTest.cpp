/*
 * Checks that a slider over an engine scrollbar settles on one of five stops: 0, 0.25, 0.5, 0.75
 * and 1. SetUp builds the bar and five buttons; tests then call the pointer handlers, press a
 * button or play a real finger. Letting go or pressing sets mTargetValue and mNeedMove, and Glide
 * runs frames until mNeedMove clears, after which the bar must equal the stop exactly.
 */
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "game/ui/widgets/SliderControl.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

namespace umbra::test {
namespace {

// A 400 wide bar at the screen centre with a handle a fifth of its length, and five stop buttons above it.
class SliderControlTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* canvas = MakeCanvas("canvas");
        RectTransform* track = MakeImage("bar", canvas, {400, 40});
        // The bar stays inactive until its scrollbar, handle and buttons are assigned, so the
        // slider first becomes active with its fields filled in.
        track->GetGameObject()->SetActive(false);
        RectTransform* handle = MakeImage("handle", track, {0, 0});
        bar = track->GetGameObject()->AddComponent<Scrollbar>();
        bar->handleRect = handle;
        bar->SetSize(0.2f);
        slider = track->GetGameObject()->AddComponent<SliderControl>();
        slider->m_Scrollbar = bar;
        for (int i = 0; i < 5; ++i) {
            RectTransform* stop = MakeImage("btnStop" + std::to_string(i + 1), canvas, {60, 60}, {-200.0f + 100 * i, 200});
            slider->stopButtons.emplace_back(stop->GetGameObject()->AddComponent<Button>());
        }
        track->GetGameObject()->SetActive(true);
    }
    /// Frames until the bar stops gliding (at most five seconds); returns how many.
    int Glide() {
        // At 0.02 seconds a frame, 250 frames make the five seconds; the cap keeps a bar that
        // never settles from hanging the test.
        int frames = 0;
        while (slider->mNeedMove && frames < 250) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    Scrollbar* bar = nullptr;
    SliderControl* slider = nullptr;
};

struct SnapCase {
    float releasedAt, stop;
};

TEST_F(SliderControlTest, LetGoItGlidesToTheNearestOfFiveStopsAndLandsExactly) {
    // Stops lie 0.25 apart, so the borders are 0.125, 0.375, 0.625 and 0.875. A release exactly on
    // a border goes to the lower stop: 0.125 gives 0, while 0.126 gives 0.25.
    const SnapCase cases[] = {{0, 0},        {0.125f, 0},     {0.126f, 0.25f}, {0.375f, 0.25f}, {0.376f, 0.5f},
                              {0.625f, 0.5f}, {0.7f, 0.75f},  {0.875f, 0.75f}, {0.9f, 1},       {1, 1}};
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.releasedAt);
        bar->SetValue(c.releasedAt);
        slider->OnPointerDown();
        slider->OnPointerUp();
        EXPECT_EQ(slider->mTargetValue, c.stop);
        Frames(1);
        float first = bar->Value();
        if (std::abs(c.stop - c.releasedAt) > 0.05f) {
            EXPECT_GT(std::abs(first - c.releasedAt), 0) << "moves at once";
            EXPECT_LT(std::abs(first - c.releasedAt), std::abs(c.stop - c.releasedAt)) << "but glides";
        }
        int frames = Glide();
        EXPECT_LT(frames, 100);
        EXPECT_FALSE(slider->mNeedMove);
        EXPECT_EQ(bar->Value(), c.stop);
    }
}

TEST_F(SliderControlTest, StopButtonsSendItToTheirStopAndAnUnknownStopIsAnError) {
    for (int stop = 1; stop <= 5; ++stop) {
        SCOPED_TRACE(stop);
        slider->stopButtons[stop - 1]->Press();
        Glide();
        EXPECT_EQ(bar->Value(), 0.25f * static_cast<float>(stop - 1));
    }
    ExpectLoggedError expected("!!!!!");
    log::Capture capture;
    // Stop 5 left the bar at 1. The numbers 0 and 6, just outside 1 to 5, are logged yet still
    // start a move, with 1 as the target.
    for (int unknown : {0, 6}) {
        slider->OnButtonClick(unknown);
        EXPECT_TRUE(slider->mNeedMove);
        EXPECT_EQ(slider->mTargetValue, 1);
    }
    EXPECT_EQ(capture.Count("!!!!!"), 2);
    Frames(5);
    EXPECT_EQ(bar->Value(), 1);
}

TEST_F(SliderControlTest, AFingerHoldsItFreeAndLettingGoSnaps) {
    slider->OnButtonClick(5);
    Frames(3);
    slider->OnPointerDown();
    float held = bar->Value();
    Frames(20);
    EXPECT_EQ(bar->Value(), held) << "the glide stops when the finger takes the bar";

    // A real finger: down on the handle, drag it to 0.4 and lift.
    bar->SetValue(0);
    // The handle is 80 wide (0.2 of 400), so at value 0 its centre is -200 + 40 = -160 and it can
    // travel 320. Dragging by 128 gives 128 / 320 = 0.4, which is past 0.375 and so snaps to 0.5.
    Vector2 at = Screen({-160, 0});
    Finger(TouchPhase::Began, at);
    Finger(TouchPhase::Moved, at + Vector2(128, 0));
    EXPECT_NEAR(bar->Value(), 0.4f, 1e-3f);
    EXPECT_FALSE(slider->mNeedMove);
    Finger(TouchPhase::Ended, at + Vector2(128, 0));
    EXPECT_EQ(slider->mTargetValue, 0.5f);
    Glide();
    EXPECT_EQ(bar->Value(), 0.5f);
}

TEST_F(SliderControlTest, AHiddenSliderLeavesItsStopButtons) {
    bar->GetGameObject()->SetActive(false);
    slider->stopButtons[4]->Press();
    EXPECT_FALSE(slider->mNeedMove);
    bar->GetGameObject()->SetActive(true);
    slider->stopButtons[4]->Press();
    // A count of one after hiding and showing means the slider did not add a second listener on
    // top of the first.
    EXPECT_EQ(slider->stopButtons[4]->onClick.ListenerCount(), 1);
    Glide();
    EXPECT_EQ(bar->Value(), 1);
}

} // namespace
} // namespace umbra::test
