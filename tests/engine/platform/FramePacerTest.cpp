#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace umbra {
namespace {

constexpr double Period = 1.0 / 60.0;

// A hand-driven clock: frames spend time working and presenting; the pacer's sleeps move it on.
struct FakeDisplay {
    double now = 100;

    FramePacer Pacer(bool vsync) {
        return FramePacer(
            1 / Period, vsync, [this] { return now; }, [this](double seconds) { now += seconds; });
    }
    /// One frame's work, then a present that waits for the next refresh when the display does that.
    void Frame(double work, bool presentWaits) {
        now += work;
        if (presentWaits) now = std::ceil(now / Period - 1e-9) * Period;
    }
};

struct SteadyCase {
    std::string name;
    bool vsync;
    bool presentWaits;
    double work;
    double expectedInterval;
    bool expectSleeping;
};

class FramePacerSteadyTest : public ::testing::TestWithParam<SteadyCase> {};

TEST_P(FramePacerSteadyTest, SettlesAtTheExpectedInterval) {
    const SteadyCase& c = GetParam();
    FakeDisplay display;
    FramePacer pacer = display.Pacer(c.vsync);
    std::vector<double> intervals;
    for (int i = 0; i < 120; ++i) {
        intervals.push_back(pacer.NextFrame());
        display.Frame(c.work, c.presentWaits);
    }
    // The last second, after any change of mind about vsync.
    for (size_t i = 60; i < intervals.size(); ++i)
        EXPECT_NEAR(intervals[i], c.expectedInterval, 1e-6) << "frame " << i;
    EXPECT_EQ(pacer.IsSleeping(), c.expectSleeping);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FramePacerSteadyTest,
    ::testing::Values(SteadyCase{"NoVsyncQuickFramesAreHeldToThePeriod", false, false, 0.005, Period, true},
                      SteadyCase{"WaitingVsyncNeedsNoSleep", true, true, 0.005, Period, false},
                      SteadyCase{"VsyncThatDoesNotWaitFallsBackToSleeping", true, false, 0.002, Period, true},
                      SteadyCase{"SlowFramesAreNotSlowedFurther", false, false, 0.025, 0.025, true}),
    [](const auto& param) { return param.param.name; });

TEST(FramePacerTest, LongFrameIsNotFollowedByABurstOfShortOnes) {
    FakeDisplay display;
    FramePacer pacer = display.Pacer(false);
    for (int i = 0; i < 10; ++i) {
        pacer.NextFrame();
        display.Frame(0.004, false);
    }
    pacer.NextFrame();
    display.Frame(0.1, false); // a stall, as when a level loads
    EXPECT_NEAR(pacer.NextFrame(), 0.1, 1e-6);
    for (int i = 0; i < 5; ++i) {
        display.Frame(0.004, false);
        EXPECT_NEAR(pacer.NextFrame(), Period, 1e-6) << "frame " << i << " after the stall";
    }
}

TEST(FramePacerTest, SmallOvershootsDoNotLowerTheRate) {
    // A real sleep wakes a little late; the schedule absorbs it instead of drifting.
    double now = 0;
    FramePacer pacer(
        1 / Period, false, [&] { return now; }, [&](double seconds) { now += seconds + 0.0003; });
    pacer.NextFrame();
    double start = now;
    for (int i = 0; i < 600; ++i) {
        now += 0.004;
        pacer.NextFrame();
    }
    EXPECT_NEAR(now - start, 600 * Period, 2 * Period);
}

TEST(FramePacerTest, ResetMakesThePauseOneOrdinaryFrame) {
    FakeDisplay display;
    FramePacer pacer = display.Pacer(false);
    for (int i = 0; i < 5; ++i) {
        pacer.NextFrame();
        display.Frame(0.004, false);
    }
    display.now += 30; // minimised for half a minute
    pacer.Reset();
    EXPECT_NEAR(pacer.NextFrame(), Period, 1e-9);
    display.Frame(0.004, false);
    EXPECT_NEAR(pacer.NextFrame(), Period, 1e-6);
}

} // namespace
} // namespace umbra
