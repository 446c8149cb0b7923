/*
 * Follows one automatic tap through the engine's frames, from the request to the touch that
 * behaviours read and the recording it leaves. The driver is given the frame count with each call
 * and uses it to tell whether its finger is still busy.
 */
#include "game/autoplay/TouchDriver.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace umbra::game {
namespace {

class TouchDriverTest : public test::EngineFixture {};

// What a behaviour reading the input sees on each frame: the finger's phase, or none.
std::optional<TouchPhase> Finger() {
    Input& input = Input::Get();
    if (input.TouchCount() == 0) return std::nullopt;
    EXPECT_EQ(input.TouchCount(), 1);
    return input.GetTouch(0).phase;
}

TEST_F(TouchDriverTest, TapIsOneFrameDownAndOneFrameUpAndIsRecordedLikeAnyTouch) {
    Input& input = Input::Get();
    input.Record();
    TouchDriver finger;
    Frames(1);
    ASSERT_TRUE(finger.Tap(input, {100, 200}, engine->FrameCount()));
    EXPECT_FALSE(finger.Tap(input, {300, 300}, engine->FrameCount())) << "one tap at a time";
    Frames(1);
    EXPECT_EQ(Finger(), TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(100, 200));
    EXPECT_FALSE(finger.Tap(input, {300, 300}, engine->FrameCount())) << "the finger is still down";
    Frames(1);
    EXPECT_EQ(Finger(), TouchPhase::Ended);
    // On the frame that shows Ended the finger still counts as busy; it is free one frame later,
    // when no touch is left.
    EXPECT_FALSE(finger.Free(engine->FrameCount()));
    Frames(1);
    EXPECT_EQ(Finger(), std::nullopt);
    EXPECT_TRUE(finger.Free(engine->FrameCount()));

    const std::vector<ScriptedTouch>& recorded = input.Recorded();
    // Just two entries, so the refused taps at (300, 300) left nothing in the input.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].phase, TouchPhase::Began);
    EXPECT_EQ(recorded[1].phase, TouchPhase::Ended);
    EXPECT_EQ(recorded[1].frame, recorded[0].frame + 1);
    EXPECT_EQ(recorded[0].position, Vector2(100, 200));
}

} // namespace
} // namespace umbra::game
