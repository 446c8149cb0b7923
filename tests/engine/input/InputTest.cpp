/*
 * Checks how raw events and script lines become the touches, mouse buttons and keys that one frame
 * sees. Input arrives through HandleEvent, Push or a played script, and is read after the next
 * engine tick. Two tests close a circle: they record a run, write it out as script text, parse
 * that text and compare the replay on a restarted engine. The script parser is also tested on its
 * own with malformed lines and unreadable paths.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/SdlEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace umbra {
namespace {

using test::KeyDown;
using test::MouseButtonEvent;

// The picture's size in pixels. Window y runs down while touch positions run up, so an event at y
// reads back as 1280 - y.
constexpr int kWidth = 720, kHeight = 1280;

SDL_Event MouseMotionEvent(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Takes x and y as fractions of the window, measured from its top left. The default ids let down,
// motion and up calls mean the same finger; another finger id makes a second one.
SDL_Event FingerEvent(Uint32 type, float x, float y, SDL_TouchID device = 7, SDL_FingerID finger = 40) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class InputTest : public test::EngineFixture {
protected:
    // The order counts: the base set-up runs before the input is fetched, and the screen size is
    // set before any event has to be turned into a position.
    void SetUp() override {
        EngineFixture::SetUp();
        input = &Input::Get();
        input->SetScreenSize(kWidth, kHeight);
    }
    void Frame() { engine->Tick(0.02f); }

    Input* input = nullptr;
};

struct ExpectedFrame {
    int count;
    TouchPhase phase; // of touch 0, when count > 0
    Vector2 position;
    Vector2 delta;
    int fingerId = 0;
};

TEST_F(InputTest, ReplayScriptShowsEveryPhaseForOneFrameInOrder) {
    // A moment ending in f is a frame number; phase, x, y and an optional finger number follow.
    auto script =
        InputScript::Parse(R"(# a tap that moves, rests and lifts; then a tap begun and lifted at once
1f began 100 200
2f moved 110 230
2f moved 120 240
4f ended 125 240
4f began 300 300   # the same finger back in the frame it lifted
6f ended 300 300
7f began 50 60 1
7f moved 55 65 1
7f ended 55 65 1
)",
                           "tap.txt");
    ASSERT_TRUE(script);
    input->Play(*script);
    // Frame 2 merges both moves into one delta, (120, 240) - (100, 200) = (20, 40). In frame 4 the
    // finger both lifts and lands, so the new touch waits for frame 5. In frame 7 the move only
    // shifts where the touch begins, with no delta, and the lift waits for frame 8, so neither
    // phase is lost.
    const ExpectedFrame frames[] = {
        {1, TouchPhase::Began, {100, 200}, {0, 0}},
        {1, TouchPhase::Moved, {120, 240}, {20, 40}},
        {1, TouchPhase::Stationary, {120, 240}, {0, 0}},
        {1, TouchPhase::Ended, {125, 240}, {5, 0}},
        {1, TouchPhase::Began, {300, 300}, {0, 0}},
        {1, TouchPhase::Ended, {300, 300}, {0, 0}},
        {1, TouchPhase::Began, {55, 65}, {0, 0}},
        {1, TouchPhase::Ended, {55, 65}, {0, 0}},
        {0, TouchPhase::Began, {}, {}},
    };
    int frame = 0;
    for (const ExpectedFrame& expected : frames) {
        Frame();
        SCOPED_TRACE("frame " + std::to_string(++frame));
        ASSERT_EQ(input->TouchCount(), expected.count);
        if (expected.count == 0) continue;
        Touch touch = input->GetTouch(0);
        EXPECT_EQ(touch.phase, expected.phase) << PhaseName(touch.phase);
        EXPECT_EQ(touch.position, expected.position);
        EXPECT_EQ(touch.deltaPosition, expected.delta);
        EXPECT_EQ(input->MousePosition(), expected.position);
    }
    EXPECT_FALSE(input->ScriptPlaying());
}

TEST_F(InputTest, ScriptMomentsInSecondsFollowTheFrameClock) {
    auto script = InputScript::Parse("0.1 began 10 10\n0.14 ended 10 10\n", "seconds.txt");
    ASSERT_TRUE(script);
    input->Play(*script);
    // Ticks are 0.02 s long, so 0.1 falls in frame 5 and 0.14 in frame 7; the frame between shows
    // the finger resting.
    for (int frame = 1; frame <= 4; ++frame) {
        Frame();
        EXPECT_EQ(input->TouchCount(), 0) << "frame " << frame;
    }
    Frame();
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);
    Frame();
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, FingersKeepOrderAndReuseTheLowestFreeId) {
    auto script =
        InputScript::Parse("1f began 1 1 5\n1f began 2 2 9\n2f ended 1 1 5\n4f began 3 3 6\n", "two.txt");
    ASSERT_TRUE(script);
    input->Play(*script);
    Frame();
    ASSERT_EQ(input->TouchCount(), 2);
    EXPECT_EQ(input->GetTouch(0).fingerId, 0);
    EXPECT_EQ(input->GetTouch(1).fingerId, 1);
    // The first of these frames shows the script's finger 5 ending, the second drops it from the
    // list.
    Frame();
    Frame();
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).position, Vector2(2, 2));
    Frame();
    ASSERT_EQ(input->TouchCount(), 2);
    // Index and id part ways here: the newcomer takes the freed id 0 but stands second, behind the
    // finger that stayed down.
    EXPECT_EQ(input->GetTouch(1).fingerId, 0);
    EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input->MousePosition(), Vector2(2, 2)) << "the pointer follows the first finger down";
}

// A touch screen holds a handful of fingers; a flood of them (a faulty panel, a hostile script) must
// neither hang the frame nor crowd out the fingers already down.
TEST_F(InputTest, FingersBeyondTheHeldOnesAreIgnoredUntilTheyLift) {
    constexpr int64_t kFlood = 100000;
    constexpr int kHeld = static_cast<int>(Input::kMaxFingers);
    log::Capture capture;
    for (int64_t finger = 0; finger < kFlood; ++finger)
        input->Push({Input::kScriptDevice, finger, TouchPhase::Began, {1, 1}});
    Frame();
    ASSERT_EQ(input->TouchCount(), kHeld);
    for (int i = 0; i < kHeld; ++i)
        EXPECT_EQ(input->GetTouch(i).fingerId, i);
    // 100000 fingers less the 10 held gives 99990, reported as one total rather than finger by
    // finger.
    EXPECT_EQ(capture.Count("99990 finger(s) came down while 10 were held"), 1) << "one line for the frame";

    // An ignored finger's motion and lift change nothing; a held one's lift frees its id for the next.
    input->Push({Input::kScriptDevice, kFlood - 1, TouchPhase::Moved, {5, 5}});
    input->Push({Input::kScriptDevice, kFlood - 1, TouchPhase::Ended, {5, 5}});
    // The count stays full after this because an ended touch is still listed for its one frame.
    input->Push({Input::kScriptDevice, 3, TouchPhase::Ended, {1, 1}});
    Frame();
    ASSERT_EQ(input->TouchCount(), kHeld);
    EXPECT_EQ(input->GetTouch(3).phase, TouchPhase::Ended);
    for (int i = 0; i < kHeld; ++i)
        EXPECT_EQ(input->GetTouch(i).position, Vector2(1, 1)) << i;
    // The finger that lifted has had its last frame by now, so this one is accepted: last in
    // order, yet with the freed id 3.
    input->Push({Input::kScriptDevice, kFlood, TouchPhase::Began, {7, 7}});
    Frame();
    ASSERT_EQ(input->TouchCount(), kHeld);
    EXPECT_EQ(input->GetTouch(kHeld - 1).fingerId, 3);
    EXPECT_EQ(input->GetTouch(kHeld - 1).position, Vector2(7, 7));
    EXPECT_EQ(capture.Count("came down while"), 1) << "nothing refused since";
}

// Everything a frame reads of the fingers, to compare a recorded run with its replay.
std::string FingersOfTheFrame(const Input& input) {
    // Joins the touches in list order, so a change of order or id counts as a difference too; a
    // frame without fingers gives an empty string. std::to_string prints six decimals, which sets
    // how finely positions are compared.
    std::string seen;
    for (int i = 0; i < input.TouchCount(); ++i) {
        Touch t = input.GetTouch(i);
        seen += std::to_string(t.fingerId) + PhaseName(t.phase) + std::to_string(t.position.x) + "," +
                std::to_string(t.position.y) + "+" + std::to_string(t.deltaPosition.x) + "," +
                std::to_string(t.deltaPosition.y) + " ";
    }
    return seen;
}

TEST_F(InputTest, RecordedFingersReplayFrameForFrame) {
    // A frame's events: a mouse click lifted in the frame it began (its lift waits a frame), a finger
    // that moves twice in one frame, one that comes down where another lifts, a motion with no button
    // down (no finger), and focus lost with fingers down (they are canceled in place).
    const std::vector<std::vector<SDL_Event>> frames = {
        {MouseMotionEvent(5, 5), MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 100, 200),
         MouseButtonEvent(SDL_MOUSEBUTTONUP, 101, 201), FingerEvent(SDL_FINGERDOWN, 0.5f, 0.5f)},
        {FingerEvent(SDL_FINGERMOTION, 0.25f, 0.5f), FingerEvent(SDL_FINGERMOTION, 0.125f, 0.3f)},
        {FingerEvent(SDL_FINGERUP, 0.125f, 0.3f), FingerEvent(SDL_FINGERDOWN, 0.7f, 0.1f, 7, 41)},
        {},
        {MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 300, 400), MouseMotionEvent(310, 390)},
        {[] {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            return e;
        }()},
        {},
    };
    // Recording has to start before the first event, or the script would miss it.
    input->Record();
    std::vector<std::string> recorded;
    for (const auto& events : frames) {
        for (const SDL_Event& e : events)
            input->HandleEvent(e);
        Frame();
        recorded.push_back(FingersOfTheFrame(*input));
    }
    // Going through text tests the writer and the parser together. The frame count becomes the
    // script's end; the last frame has no events, so it takes that end to make the script cover
    // all seven.
    auto script = InputScript::Parse(InputScript(input->Recorded(), engine->FrameCount()).Text(), "rec");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->EndFrame(), static_cast<int64_t>(frames.size()));

    // The replay needs a restarted engine, with no fingers left over and the frame count starting
    // again, because the script names frames by number. The input pointer and the screen size have
    // to be set anew.
    StartEngine();
    input = &Input::Get();
    input->SetScreenSize(kWidth, kHeight);
    input->Play(*script);
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        Frame();
        EXPECT_EQ(FingersOfTheFrame(*input), recorded[frame]) << "frame " << frame + 1;
    }
    EXPECT_FALSE(input->ScriptPlaying());
}

TEST_F(InputTest, EscAndThePhonesBackKeyAreOneBackPressForOneFrame) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool back;
    };
    const Case cases[] = {
        {"Esc", KeyDown(SDLK_ESCAPE), true},
        {"the phone's back key", KeyDown(SDLK_AC_BACK), true},
        {"a held key repeating", KeyDown(SDLK_ESCAPE, KMOD_NONE, 1), false},
        {"Alt+Esc, the window manager's", KeyDown(SDLK_ESCAPE, KMOD_LALT), false},
        {"another key", KeyDown(SDLK_SPACE), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input->HandleEvent(c.event);
        Frame();
        EXPECT_EQ(input->GetKeyDown(Key::Back), c.back);
        // This tick also leaves the next case without a press from this one.
        Frame();
        EXPECT_FALSE(input->GetKeyDown(Key::Back)) << "one press is seen in one frame";
    }
}

TEST_F(InputTest, AClaimingLayerDropsTheKeyWhileItHoldsAndPressesReplayFromARecording) {
    bool held = true;
    // The claim captures `held` by reference, so flipping the variable later changes the answer
    // without setting a new claim.
    input->SetKeyClaim([&held] { return held; });
    input->Record();
    input->HandleEvent(KeyDown(SDLK_ESCAPE));
    Frame();
    EXPECT_FALSE(input->GetKeyDown(Key::Back)) << "the layer over everything holds the key";
    held = false;
    Frame();
    EXPECT_FALSE(input->GetKeyDown(Key::Back)) << "a held-back press is dropped, not kept for later";
    input->HandleEvent(KeyDown(SDLK_AC_BACK));
    Frame();
    EXPECT_TRUE(input->GetKeyDown(Key::Back));
    // This is the third tick: the first dropped its press, the second had none, and this one saw
    // the accepted key.
    const int64_t pressedOn = engine->FrameCount();

    // The end lies one frame past the last one run, giving the replay a frame after the press in
    // which to see it gone.
    const std::string text = InputScript(input->Recorded(), engine->FrameCount() + 1).Text();
    EXPECT_NE(text.find(std::to_string(pressedOn) + "f key back"), std::string::npos) << text;
    auto script = InputScript::Parse(text, "rec");
    ASSERT_TRUE(script);
    StartEngine();
    input = &Input::Get();
    input->Play(*script);
    for (int64_t frame = 1; frame <= pressedOn + 1; ++frame) {
        Frame();
        // Also proves that the press dropped in frame 1 is not replayed, even though recording was
        // on at the time.
        EXPECT_EQ(input->GetKeyDown(Key::Back), frame == pressedOn) << "frame " << frame;
    }
}

TEST_F(InputTest, MouseLeftButtonIsOneFinger) {
    input->HandleEvent(MouseMotionEvent(10, 1270));
    Frame();
    EXPECT_EQ(input->TouchCount(), 0) << "a mouse that only moves touches nothing";
    EXPECT_EQ(input->MousePosition(), Vector2(10, 10));

    input->HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 100, 1000));
    Frame();
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input->GetTouch(0).position, Vector2(100, 280));
    EXPECT_TRUE(input->GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(input->GetMouseButton(MouseButton::Left));

    // Window y falls from 1000 to 960, which is 40 upwards: 320 - 280.
    input->HandleEvent(MouseMotionEvent(130, 960));
    Frame();
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input->GetTouch(0).deltaPosition, Vector2(30, 40));
    EXPECT_FALSE(input->GetMouseButtonDown(MouseButton::Left));

    // In the next frame the touch is still listed as ended while the button already counts as up;
    // the touch goes a frame later.
    input->HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP, 130, 960));
    Frame();
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input->GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(input->GetMouseButton(MouseButton::Left));
    Frame();
    EXPECT_EQ(input->TouchCount(), 0);
}

TEST_F(InputTest, OtherMouseButtonsAreNoFinger) {
    // The right button is reported as a button of its own, without a touch and without passing for
    // the left.
    input->HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT));
    Frame();
    EXPECT_EQ(input->TouchCount(), 0);
    EXPECT_TRUE(input->GetMouseButtonDown(MouseButton::Right));
    EXPECT_FALSE(input->GetMouseButton(MouseButton::Left));
}

TEST_F(InputTest, EventsSynthesisedBetweenMouseAndTouchAreDropped) {
    // SDL mirrors a real touch as mouse events, and (when asked) the mouse as touch events.
    input->HandleEvent(FingerEvent(SDL_FINGERDOWN, 0.5f, 0.5f));
    // SDL_TOUCH_MOUSEID marks this as a copy of the finger above, at the same point: half of 720
    // and half of 1280. Taking it would make two touches of one.
    input->HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 360, 640, SDL_TOUCH_MOUSEID));
    input->HandleEvent(FingerEvent(SDL_FINGERDOWN, 0.1f, 0.1f, SDL_MOUSE_TOUCHID, 0));
    Frame();
    EXPECT_EQ(input->TouchCount(), 1);
    EXPECT_FALSE(input->GetMouseButton(MouseButton::Left));
    input->HandleEvent(FingerEvent(SDL_FINGERUP, 0.5f, 0.5f));
    input->HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP, 360, 640, SDL_TOUCH_MOUSEID));
    Frame();
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input->TouchCount(), 0);
}

struct FlipCase {
    const char* name;
    SDL_Event event;
    Vector2 window; // (0, 0): the window is as large as the picture
    Vector2 expected;
};

TEST_F(InputTest, ScreenPointsHaveTheirOriginAtTheBottomLeft) {
    // On the half-size window the point doubles first: 100 becomes 200, and y is flipped to 1280 -
    // 200 = 1080. The finger gives 0.25 * 720 = 180 and 1280 - 0.75 * 1280 = 320.
    const FlipCase cases[] = {
        {"mouse at the top left", MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 0, 0), {}, {0, kHeight}},
        {"mouse at the bottom right",
         MouseButtonEvent(SDL_MOUSEBUTTONDOWN, kWidth, kHeight),
         {},
         {kWidth, 0}},
        {"mouse on a window of half the pixels",
         MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 100, 100),
         {360, 640},
         {200, 1080}},
        {"finger in normalised units", FingerEvent(SDL_FINGERDOWN, 0.25f, 0.75f), {}, {180, 320}},
    };
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        input->SetScreenSize(kWidth, kHeight, static_cast<int>(c.window.x), static_cast<int>(c.window.y));
        input->HandleEvent(c.event);
        Frame();
        ASSERT_EQ(input->TouchCount(), 1);
        EXPECT_EQ(input->GetTouch(0).position, c.expected);
        EXPECT_EQ(input->MousePosition(), c.expected);
        // Both kinds of lift are sent after each case; the one whose finger was never down has no
        // effect. Two ticks then show the end and empty the list, so the next case counts one
        // touch again.
        input->HandleEvent(MouseButtonEvent(SDL_MOUSEBUTTONUP, 0, 0));
        input->HandleEvent(FingerEvent(SDL_FINGERUP, 0, 0));
        Frame();
        Frame();
    }
}

TEST_F(InputTest, LosingFocusCancelsFingersInPlace) {
    input->HandleEvent(FingerEvent(SDL_FINGERDOWN, 0.5f, 0.5f));
    Frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No lift arrives for the finger, so the loss of focus has to end it, and it does so at the
    // last known position.
    input->HandleEvent(focus);
    Frame();
    ASSERT_EQ(input->TouchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input->GetTouch(0).position, Vector2(360, 640));
    Frame();
    EXPECT_EQ(input->TouchCount(), 0);
}

TEST_F(InputTest, WheelTurnsAddUpOverOneFrame) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    input->HandleEvent(wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED; // "natural" scrolling reports the other way round
    // Flipped, -2 counts as +2, and with the 1 before it the frame totals 3.
    wheel.wheel.preciseY = -2;
    input->HandleEvent(wheel);
    Frame();
    EXPECT_EQ(input->MouseScrollDelta(), Vector2(0, 3));
    Frame();
    EXPECT_EQ(input->MouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, TouchOutOfRangeIsLoggedNotRead) {
    test::ExpectLoggedError expected("GetTouch(0) with 0 touches");
    Touch touch = input->GetTouch(0);
    EXPECT_EQ(touch.fingerId, 0);
}

struct BadScript {
    const char* text;
    // Part of the expected message; cases that leave out the `s.txt:` prefix check the reason
    // without the line number.
    const char* logged;
};

TEST(InputScriptTest, BadLinesAreReportedWithTheirNumber) {
    const BadScript cases[] = {
        {"1f began 1", "s.txt:1: expected"},
        {"\n\nsoon began 1 2", "s.txt:3: bad moment 'soon'"},
        {"0f began 1 2", "bad moment '0f'"},
        {"-1 began 1 2", "bad moment '-1'"},
        {"1 stationary 1 2", "bad phase 'stationary'"},
        {"1 began x 2", "bad position 'x 2'"},
        {"1 began inf 2", "s.txt:1: bad position 'inf 2'"},
        {"1 began 1 -infinity", "bad position '1 -infinity'"},
        {"\n1 began nan 2", "s.txt:2: bad position 'nan 2'"},
        {"1 began 1e39 2", "bad position '1e39 2'"},
        {"inf began 1 2", "bad moment 'inf'"},
        {"nan began 1 2", "bad moment 'nan'"},
        {"1 began 1 2 -3", "bad finger '-3'"},
        {"2f began 1 2\n1f ended 1 2", "s.txt:2: moment earlier"},
        {"3 end", "bad end '3'"},
        {"0f end", "bad end '0f'"},
        {"5f began 1 2\n4f end", "s.txt:2: end earlier"},
        {"4f end\n5f began 1 2", "s.txt:2: nothing may follow the end line"},
        {"4f end\n5f end", "s.txt:2: nothing may follow the end line"},
        {"1f key", "s.txt:1: expected"},
        {"1f key menu", "bad key 'menu'"},
        {"1f key back 3", "expected: moment key name"},
        {"later key back", "bad moment 'later'"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.text);
        test::ExpectLoggedError expected(c.logged);
        EXPECT_FALSE(InputScript::Parse(c.text, "s.txt"));
    }
}

TEST(InputScriptTest, MissingFileIsReported) {
    test::ExpectLoggedError expected("'/nonexistent/touches.txt' cannot be read: it does not exist");
    EXPECT_FALSE(InputScript::Load("/nonexistent/touches.txt"));
}

TEST(InputScriptTest, AFolderIsNoScript) {
    // A path that exists but is no regular file, to get a different reason from the missing file
    // above.
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    test::ExpectLoggedError expected("'" + folder.string() + "' cannot be read: it is not a regular file");
    EXPECT_FALSE(InputScript::Load(folder));
}

} // namespace
} // namespace umbra
