/*
 * Runs the advert simulator through the engine's own frames and touch input, and checks what the
 * player sees and what the listener hears. Tests push touches at points taken from the overlay
 * layout, let frames pass, then read callback counts or pixels. Layout and touches measure y from
 * the bottom while picture rows count from the top, so pixels are read through AtScreen(). The
 * layout tests at the end need no engine and check the rectangles alone.
 */
#include "engine/sdk/AdvertSimulatorOverlay.h"

#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/OffscreenFixture.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {
using test::Near;
using test::Pixel;

// Counts just the callbacks these tests ask about; the listener's other callbacks keep the
// behaviour of the base class.
class Outcome final : public RewardedVideoListener {
public:
    void OnRewardedVideoAdClosed() override { ++closed; }
    void OnRewardedVideoAdRewarded(const std::string&) override { ++rewarded; }
    void OnRewardedVideoAdClicked(const std::string&) override { ++clicked; }
    int closed = 0, rewarded = 0, clicked = 0;
};

class AdvertOverlayTest : public test::OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        // One second of video takes 50 frames of 0.02 s, which keeps the loops below short.
        Settings::Set("advert.videoSeconds", 1.0);
        // Input must have the size of the rendered picture, or a point from the layout would not
        // be where the overlay draws it.
        Input::Get().SetScreenSize(Width, Height);
        sdk = std::make_unique<AdvertSimulator>();
        sdk->Init("0A1B2C3D");
        sdk->AddRewardedVideoListener(&outcome);
    }
    void TearDown() override {
        // The engine's frames drive the simulator, so it goes before the base class takes its own
        // set-up down.
        sdk.reset();
        OffscreenFixture::TearDown();
    }
    // Press and release go into separate frames, so each is seen on its own. A tap therefore also
    // moves a playing video on by two frames.
    void Tap(Vector2 at) {
        Input::Get().Push({1, 1, TouchPhase::Began, at});
        Frame();
        Input::Get().Push({1, 1, TouchPhase::Ended, at});
        Frame();
    }
    static Vector2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    /// A pixel of the last frame at a bottom-left point.
    Pixel AtScreen(Vector2 p) const { return At(static_cast<int>(p.x), Height - 1 - static_cast<int>(p.y)); }

    std::unique_ptr<AdvertSimulator> sdk;
    Outcome outcome;
    const AdvertOverlayLayout layout = AdvertOverlayLayout::For({Width, Height});
};

TEST_F(AdvertOverlayTest, TheEngineClockRunsTheVideoAndThePlayerClosesItWithTheButton) {
    sdk->ShowRewardedVideo("Task");
    // Sixty frames are 1.2 s, a little more than the video needs, because the frame that opens it
    // does not count towards its length.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(outcome.rewarded, 1) << "sixty frames of 0.02 s play a one-second video";
    Tap(Centre(layout.video));
    EXPECT_EQ(outcome.clicked, 1);
    EXPECT_EQ(outcome.closed, 0);
    Tap(Centre(layout.closeButton));
    EXPECT_EQ(outcome.closed, 1);
    EXPECT_FALSE(sdk->Playback());
}

TEST_F(AdvertOverlayTest, ClosingEarlyThroughTheButtonGrantsNothing) {
    sdk->ShowRewardedVideo("Task");
    Frame();
    Tap(Centre(layout.closeButton));
    // Frames go on for longer than the whole video, so a reward that was merely delayed would
    // still be caught.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(outcome.closed, 1);
    EXPECT_EQ(outcome.rewarded, 0);
}

TEST_F(AdvertOverlayTest, DrawsTheVideoWithItsCloseButtonAndTheBannerOverTheWorld) {
    Frame();
    const Pixel clearWorld = AtScreen(Centre(layout.closeButton));
    EXPECT_TRUE(Near(clearWorld, 0, 0, 0)) << clearWorld;

    sdk->LoadBanner(BannerSize::Standard(), BannerPosition::Bottom);
    sdk->ShowRewardedVideo("Task");
    Frame();
    const Rect& button = layout.closeButton;
    // Probes 12 percent up from the button's lower edge, clear of the cross: on a button 50 high
    // that is 6 above the edge.
    const Pixel face = AtScreen({button.x + button.width / 2, button.y + button.height * 0.12f});
    const Pixel cross = AtScreen(Centre(button));
    EXPECT_TRUE(Near(face, 230, 230, 235, 12)) << face;
    EXPECT_TRUE(Near(cross, 20, 20, 30, 12)) << "the cross marks the button's middle: " << cross;
    // Two pixels left of the button, so this reads the video and not the button's face. The sum
    // under 180 means less than 60 per channel on average.
    const Pixel corner = AtScreen({layout.closeButton.x - 2, layout.closeButton.y + 2});
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 60) << "the video darkens the world: " << corner;

    // Closing the video leaves the banner loaded, so the next frame shows the banner alone.
    sdk->Close();
    Frame();
    const Rect banner = AdvertOverlayLayout::BannerRect({Width, Height}, *sdk->Banner());
    // A standard banner is 50 high on a screen 360 wide and grows in proportion to the screen's
    // width.
    EXPECT_NEAR(banner.height, 50.0f * Width / 360, 1e-3);
    EXPECT_TRUE(Near(AtScreen(Centre(banner)), 60, 110, 200, 12)) << AtScreen(Centre(banner));
    EXPECT_TRUE(Near(AtScreen(Centre(layout.closeButton)), 0, 0, 0)) << "a closed video leaves the screen";
}

TEST_F(AdvertOverlayTest, TheVideoTakesTheFingersOnItUntilItCloses) {
    // A button over the whole screen, so any finger that got through would click it.
    CanvasSystem::Current().SetScreenSize(Width, Height);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* under = GameObject::Create("Under", canvas->GetTransform());
    under->AddComponent<RectTransform>()->SetSizeDelta({Width, Height});
    under->AddComponent<Image>();
    int clicks = 0;
    under->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });

    sdk->ShowRewardedVideo("Task");
    Frame();
    Tap(Centre(layout.video));
    EXPECT_EQ(outcome.clicked, 1);
    // Press and release are pushed by hand here instead of through Tap(), to look at the input
    // state while the finger is still down.
    Input::Get().Push({1, 1, TouchPhase::Began, Centre(layout.closeButton)});
    Frame();
    EXPECT_EQ(Input::Get().TouchCount(), 0) << "the game does not see the finger on the video";
    EXPECT_EQ(Input::Get().ClaimedTouches().size(), 1u);
    Input::Get().Push({1, 1, TouchPhase::Ended, Centre(layout.closeButton)});
    Frame();
    EXPECT_EQ(outcome.closed, 1);
    EXPECT_EQ(clicks, 0) << "neither the click on the video nor the press on its close button reached the button";

    // The same point as before, now with no video over it, so the tap goes to the button and no
    // longer counts as a click on the advert.
    Tap(Centre(layout.closeButton));
    EXPECT_EQ(clicks, 1) << "with the video gone, the button beneath takes taps again";
    EXPECT_EQ(outcome.clicked, 1);
}

TEST(AdvertOverlayLayoutTest, TheCloseButtonSitsInTheTopRightCornerAndStaysTappable) {
    // Portrait, landscape and a very small screen; the last checks that the button keeps a width
    // of at least 32 when there is little room.
    for (const Vector2 screen : {Vector2{720, 1280}, Vector2{1280, 720}, Vector2{120, 160}}) {
        const AdvertOverlayLayout layout = AdvertOverlayLayout::For(screen);
        EXPECT_GE(layout.closeButton.width, 32.0f);
        EXPECT_GT(layout.closeButton.x, screen.x / 2);
        EXPECT_GT(layout.closeButton.y, screen.y / 2);
        EXPECT_LE(layout.closeButton.x + layout.closeButton.width, screen.x);
        EXPECT_LE(layout.closeButton.y + layout.closeButton.height, screen.y);
    }
    const Rect top =
        AdvertOverlayLayout::BannerRect({720, 1280}, {BannerSize::Standard(), BannerPosition::Top});
    // At 720 wide the scale is 720 / 360 = 2, so the banner is 640 by 100. Centred, it starts at x
    // = (720 - 640) / 2 = 40, and at the top its lower edge is at y = 1280 - 100 = 1180.
    EXPECT_EQ(top, (Rect{40, 1180, 640, 100}));
    const Rect wide = AdvertOverlayLayout::BannerRect({360, 640}, {{728, 90}, BannerPosition::Bottom});
    EXPECT_EQ(wide.width, 360.0f) << "a banner wider than the screen is cut to it";
}

} // namespace
} // namespace umbra
