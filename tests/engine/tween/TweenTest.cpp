/*
 * Drives tweens through a live engine and checks where the animated object is after known
 * stretches of time. A tween is started through Tweens, shaped by chained setters, and then
 * advanced by engine ticks; its handle can pause, resume or kill it. The tests fix when the start
 * value is read, when the completion callback runs, and which tweens replace one another. They
 * also cover the awkward ends: destroyed targets, old handles, callbacks that start or kill
 * tweens, and zero durations or speeds.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace umbra {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A live engine with one object to animate, stepped in frames of a quarter second.
class TweenTest : public ::testing::Test {
protected:
    // Quarter seconds are exact in binary, so sums of frames meet a duration such as 1 s without
    // rounding error.
    void Frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i)
            engine.Tick(dt);
    }
    // Declared first because the object below is created in it; members are initialised in this
    // order.
    Engine engine;
    GameObject* mover = GameObject::Create("mover");
    Transform* t = mover->GetTransform();
    int completions = 0;
    // Refers to the fixture's counter, so several tweens in a test can share it and the count is
    // their total.
    std::function<void()> countCompletion = [this] { ++completions; };
};

TEST_F(TweenTest, TimedMoveReachesItsEndOnTimeAndCompletesOnce) {
    Tween tween = Tweens::Move(t, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(countCompletion);
    for (float expected : {2.5f, 5.0f, 7.5f}) {
        Frames(1);
        EXPECT_NEAR(t->Position().x, expected, kTolerance);
        EXPECT_TRUE(tween.IsPlaying());
        EXPECT_EQ(completions, 0);
    }
    // The fourth quarter brings the time to exactly 1 s, which already counts as finished.
    Frames(1);
    ExpectNear(t->Position(), {10, 0, 0});
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    // Frames after the end must not call back a second time.
    Frames(4);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndFramesPastTheEndStopExactlyAtIt) {
    t->SetPosition({0, 0, 4});
    Tweens::Move(t, {0, 0, 0}, 1);
    // Half the time covers 0.75 of the way under this ease; a linear run would leave z at 2 and
    // not 1.
    Frames(2);
    EXPECT_NEAR(t->Position().z, 4 - 4 * 0.75f, kTolerance);
    Frames(1, 0.3f); // 0.8 s
    Frames(1, 0.3f); // 1.1 s: past the end
    ExpectNear(t->Position(), {0, 0, 0});
}

TEST_F(TweenTest, LocalMoveAndScaleWorkInTheParentsSpace) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({100, 0, 0});
    t->SetParent(parent->GetTransform(), false);
    Tweens::LocalMove(t, {2, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::Scale(t, 3.0f, 1).SetEase(Ease::Linear);
    // Halfway, the local x is 1, which the parent at 100 turns into a world x of 101, and the
    // scale is midway between 1 and 3.
    Frames(2);
    ExpectNear(t->LocalPosition(), {1, 0, 0});
    ExpectNear(t->Position(), {101, 0, 0});
    ExpectNear(t->LocalScale(), {2, 2, 2});
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeedFixedWhenItStarts) {
    Tween tween =
        Tweens::Move(t, {4, 0, 0}, 2).SetSpeedBased().SetEase(Ease::Linear).OnComplete(countCompletion);
    EXPECT_EQ(tween.Duration(), 0); // not started: the distance is not known yet
    Frames(1);
    // The distance is measured in the first frame: 4 units at 2 units a second make 2 s.
    EXPECT_NEAR(tween.Duration(), 2, kTolerance);
    EXPECT_NEAR(t->Position().x, 0.5f, kTolerance);
    // Moving the object does not stretch the run: it still ends two seconds after it started.
    t->SetPosition({-100, 0, 0});
    // Brings the time to 1.75 s, still short of the end. The next frame reaches 2 s, although the
    // object was put much farther away.
    Frames(6);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    ExpectNear(t->Position(), {4, 0, 0});
}

// A walker that sets out again every frame towards where it goes, as a character re-planning its route
// does, walks at the speed it asks for: each new leg replaces the last instead of adding to it.
TEST_F(TweenTest, AMoveStartedEveryFrameSupersedesTheLastAndKeepsItsSpeed) {
    int oldLegsFinished = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Each frame moves 1.5 / 60 of a unit, so 60 frames make 1.5. If old moves kept running,
        // their steps would add up and the walker would speed up.
        Tweens::Move(t, {100, 0, 0}, 1.5f).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] {
            ++oldLegsFinished;
        });
        Tweens::LookAt(t, {100, 0, 0}, 300).SetSpeedBased();
        engine.Tick(1.0f / 60);
        // Two moves and two turns have been started by now, so a count of 4 would mean that
        // nothing was replaced.
        if (frame == 1) {
            EXPECT_EQ(TweenManager::Get().ActiveCount(t), 2) << "one move and one turn";
        }
    }
    EXPECT_NEAR(t->Position().x, 1.5f, 1e-3f) << "one second at 1.5 units a second";
    EXPECT_EQ(oldLegsFinished, 0) << "a superseded leg ends without its callback";
    ExpectNear(t->Forward(), {1, 0, 0}, 1e-3f);
}

TEST_F(TweenTest, TweensOfOtherPartsOrOtherTransformsRunSideBySide) {
    Transform* other = GameObject::Create("other")->GetTransform();
    Tweens::Move(t, {4, 0, 0}, 1).SetEase(Ease::Linear);
    Tweens::Scale(t, 3, 1).SetEase(Ease::Linear);
    Tweens::Rotate(t, Vector3{0, 90, 0}, 1).SetEase(Ease::Linear);
    Tweens::Move(other, {0, 0, 8}, 1).SetEase(Ease::Linear);
    // All are halfway. The three on the same transform change different parts of it, so none
    // replaces another, and the second move has a different target.
    Frames(2);
    EXPECT_NEAR(t->Position().x, 2, kTolerance);
    EXPECT_NEAR(t->LocalScale().x, 2, kTolerance);
    EXPECT_NEAR(t->EulerAngles().y, 45, 1e-2f);
    EXPECT_NEAR(other->Position().z, 4, kTolerance);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Tween tween =
        Tweens::Move(t, {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete(countCompletion);
    Frames(1);
    EXPECT_TRUE(tween.IsPlaying());
    t->SetPosition({2, 0, 0}); // moved by someone else during the delay
    // This frame uses up the delay and no more, so the object stays where it was put.
    Frames(1);
    ExpectNear(t->Position(), {2, 0, 0});
    Frames(1);
    // A quarter of the run has passed since the delay ended. The way is the 8 units from 2 to 10,
    // not the 10 units there were when the tween was created.
    EXPECT_NEAR(t->Position().x, 2 + 8 * 0.25f, kTolerance);
    Frames(3);
    EXPECT_EQ(completions, 1);
    ExpectNear(t->Position(), {10, 0, 0});
}

struct LoopCase {
    const char* name;
    // The number of runs in all, the first one included; -1 repeats without end.
    int loops;
    LoopType type;
    std::vector<float> expected; // x after each half second of a 1 s run from 0 to 10
    int completions;
};

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    // A restart shows 10 at the end of a run and jumps back during the next one. A yoyo with an
    // even count ends at 0, one with an odd count at 10. The repeated last value in the finite
    // cases checks that the object then stays put.
    const LoopCase cases[] = {
        {"two restarts", 2, LoopType::Restart, {5, 10, 5, 10, 10}, 1},
        {"two yoyo runs end at the start", 2, LoopType::Yoyo, {5, 10, 5, 0, 0}, 1},
        {"three yoyo runs end at the end", 3, LoopType::Yoyo, {5, 10, 5, 0, 5, 10, 10}, 1},
        {"endless yoyo never completes", -1, LoopType::Yoyo, {5, 10, 5, 0, 5, 10, 5, 0, 5}, 0},
        {"endless restart never completes", -1, LoopType::Restart, {5, 10, 5, 10, 5, 10}, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must begin at 0, because the start value is read from the object and the case
        // before may have left it elsewhere.
        t->SetPosition({0, 0, 0});
        completions = 0;
        Tween tween = Tweens::Move(t, {10, 0, 0}, 1)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete(countCompletion);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // Two frames of a quarter second, matching the half-second steps of the table.
            Frames(2);
            EXPECT_NEAR(t->Position().x, c.expected[i], kTolerance)
                << "after " << 0.5 * double(i + 1) << " s";
        }
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(tween.IsActive(), c.completions == 0);
        // Ends the endless cases, which would otherwise still be running when the next one begins.
        tween.Kill();
    }
}

TEST_F(TweenTest, KilledHalfwayStaysWhereItIsWithoutItsCallback) {
    Tween tween = Tweens::Move(t, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(countCompletion);
    Frames(2);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
    Frames(4);
    ExpectNear(t->Position(), {5, 0, 0});
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    // Even while still waiting out its delay, so the start value is read first.
    Tween tween = Tweens::Move(t, {10, 0, 0}, 1).SetDelay(5).OnComplete(countCompletion);
    // Only 0.25 s of the 5 s delay has gone, so the tween has not moved anything yet.
    Frames(1);
    tween.Kill(true);
    ExpectNear(t->Position(), {10, 0, 0});
    EXPECT_EQ(completions, 1);
    // The handle is spent after the first kill, so a second one neither moves the object nor calls
    // back again.
    tween.Kill(true);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillAllStopsEveryTweenOfItsTargetOnly) {
    GameObject* other = GameObject::Create("other");
    Tweens::Move(t, {10, 0, 0}, 1).OnComplete(countCompletion);
    Tweens::LookAt(t, {0, 0, -5}, 1).OnComplete(countCompletion);
    Tween untouched = Tweens::Move(other->GetTransform(), {0, 0, 10}, 1).SetEase(Ease::Linear);
    Frames(1);
    Vector3 stoppedAt = t->Position();
    EXPECT_EQ(Tweens::Count(t), 2);
    // Returns how many tweens it ended, which is why the repeated call gives 0.
    EXPECT_EQ(Tweens::KillAll(t), 2);
    EXPECT_EQ(Tweens::KillAll(t), 0);
    Frames(4);
    ExpectNear(t->Position(), stoppedAt);
    EXPECT_EQ(completions, 0);
    // The other object's tween was left alone and has had 1.25 s by now, enough to finish.
    ExpectNear(other->GetTransform()->Position(), {0, 0, 10});
    EXPECT_FALSE(untouched.IsActive());
}

TEST_F(TweenTest, KillAllWithCompleteFinishesThem) {
    Tweens::Move(t, {10, 0, 0}, 1).OnComplete(countCompletion);
    Tweens::Scale(t, 2.0f, 1).OnComplete(countCompletion);
    // No frame has run, so neither tween has started. Both must still end on their final values
    // and call back.
    EXPECT_EQ(Tweens::KillAll(t, true), 2);
    EXPECT_EQ(completions, 2);
    ExpectNear(t->Position(), {10, 0, 0});
    ExpectNear(t->LocalScale(), {2, 2, 2});
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    Tween tween = Tweens::Move(t, {10, 0, 0}, 1).OnComplete(countCompletion);
    Frames(1);
    Engine::Current().Destroy(mover);
    // Destroying takes effect at the end of a frame, so the tween may not be gone before this one
    // has run.
    Frames(1); // the object goes at the end of this frame
    EXPECT_FALSE(tween.IsActive());
    Frames(4);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

TEST_F(TweenTest, PauseHoldsTheValueAndPlayResumesFromThere) {
    Tween tween = Tweens::Move(t, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(countCompletion);
    Frames(1);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // Two seconds pass here, longer than the whole run, and none of it counts.
    Frames(8);
    EXPECT_NEAR(t->Position().x, 2.5f, kTolerance);
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    Frames(2);
    // Played time is 0.25 s before the pause and 0.5 s after it, hence 7.5.
    EXPECT_NEAR(t->Position().x, 7.5f, kTolerance);
    Frames(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, RotationTakesTheShortestWay) {
    t->SetEulerAngles({0, 10, 0});
    Tweens::Rotate(t, Vector3{0, 350, 0}, 1).SetEase(Ease::Linear);
    Frames(2);
    // Halfway from 10 to 350 the short way is 0, not 180.
    EXPECT_NEAR(math::Angle(t->Rotation(), math::Euler({0, 0, 0})), 0, 0.01f);
    Frames(2);
    EXPECT_NEAR(math::Angle(t->Rotation(), math::Euler({0, 350, 0})), 0, 0.01f);
}

TEST_F(TweenTest, LocalRotationTurnsRelativeToTheParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    t->SetParent(parent->GetTransform(), false);
    Tweens::LocalRotate(t, {0, 90, 0}, 1);
    Frames(4);
    EXPECT_NEAR(math::Angle(t->LocalRotation(), math::Euler({0, 90, 0})), 0, 0.01f);
    // The parent's 90 degrees and the local 90 add up to 180 in the world.
    EXPECT_NEAR(math::Angle(t->Rotation(), math::Euler({0, 180, 0})), 0, 0.01f);
}

TEST_F(TweenTest, LookAtEndsFacingTheTarget) {
    t->SetPosition({1, 0, 1});
    Vector3 target{6, 0, 6};
    Tweens::LookAt(t, target, 0.5f).OnComplete(countCompletion);
    Frames(1);
    // Halfway through, the turn must still be more than a degree short, so a tween that snapped to
    // its target at once would fail.
    EXPECT_GT(math::Angle(t->Rotation(), math::LookRotation(target - t->Position())), 1.0f);
    Frames(1);
    EXPECT_EQ(completions, 1);
    ExpectNear(t->Forward(), glm::normalize(target - t->Position()), 1e-3f);
}

TEST_F(TweenTest, SpeedBasedLookAtTurnsAtItsAngularSpeed) {
    // A quarter turn to the right at 90 degrees per second takes one second.
    Tween tween =
        Tweens::LookAt(t, {5, 0, 0}, 90).SetSpeedBased().SetEase(Ease::Linear).OnComplete(countCompletion);
    Frames(2);
    EXPECT_NEAR(tween.Duration(), 1, 1e-3f);
    EXPECT_NEAR(math::EulerAngles(t->Rotation()).y, 45, 0.05f);
    Frames(2);
    EXPECT_EQ(completions, 1);
    ExpectNear(t->Forward(), {1, 0, 0}, 1e-3f);
}

TEST_F(TweenTest, LookAtItsOwnPositionKeepsTheRotation) {
    t->SetEulerAngles({0, 30, 0});
    // The direction to its own position has no length, so there is nothing to turn towards. The
    // tween still runs its time and completes.
    Tweens::LookAt(t, t->Position(), 0.5f).OnComplete(countCompletion);
    Frames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(math::EulerAngles(t->Rotation()).y, 30, 0.01f);
}

// A component-like target for getter/setter tweens, standing for anything that has a colour or a number.
struct Tinted : Object {
    Color color{1, 1, 1, 1};
    float amount = 0;
};

TEST_F(TweenTest, GetterSetterTweensDriveColoursNumbersAndAlpha) {
    Tinted target;
    Tweens::To(
        &target, [&] { return target.color; }, [&](const Color& c) { target.color = c; }, Color{0, 0, 1, 0},
        1)
        .SetEase(Ease::Linear);
    Tweens::To(
        &target, [&] { return target.amount; }, [&](const float& v) { target.amount = v; }, 8.0f, 1)
        .SetEase(Ease::Linear);
    // Halfway from white to {0, 0, 1, 0}: red and alpha have fallen to 0.5, while blue starts and
    // ends at 1.
    Frames(2);
    EXPECT_NEAR(target.color.r, 0.5f, kTolerance);
    EXPECT_NEAR(target.color.b, 1.0f, kTolerance);
    EXPECT_NEAR(target.color.a, 0.5f, kTolerance);
    EXPECT_NEAR(target.amount, 4, kTolerance);
    // Both were still running, which shows that two getter/setter tweens on one target do not
    // replace each other.
    EXPECT_EQ(Tweens::KillAll(&target), 2);

    Tweens::Fade(
        &target, [&] { return target.color; }, [&](const Color& c) { target.color = c; }, 1.0f, 1)
        .SetEase(Ease::Linear);
    target.color.r = 0.2f; // a change of the other channels during a fade is kept
    // Alpha was left at 0.5 by the killed tween, so halfway to 1 it is 0.75.
    Frames(2);
    EXPECT_NEAR(target.color.a, 0.75f, kTolerance);
    EXPECT_NEAR(target.color.r, 0.2f, kTolerance);
}

TEST_F(TweenTest, GetterSetterTweenEndsWithItsTarget) {
    auto target = std::make_unique<Tinted>();
    // The lambdas take a copy of this pointer, since the unique_ptr they could otherwise refer to
    // is emptied later in the test.
    Tinted* raw = target.get();
    Tween tween = Tweens::To(
                      raw, [raw] { return raw->amount; }, [raw](const float& v) { raw->amount = v; }, 1.0f, 1)
                      .OnComplete(countCompletion);
    // Lets the tween start and write once, so that it is a running tween which loses its target.
    Frames(1);
    target.reset(); // the setter would now write to freed memory
    Frames(4);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    // Declared outside the callback, which captures it by reference, so the test can follow the
    // tween started inside.
    Tween second;
    Tween victim = Tweens::Scale(t, 5.0f, 10).OnComplete(countCompletion);
    Tweens::Move(t, {1, 0, 0}, 0.25f).OnComplete([&] {
        victim.Kill();
        second = Tweens::Move(t, {1, 0, 1}, 0.5f).SetEase(Ease::Linear).OnComplete(countCompletion);
    });
    // The move lasts exactly this one frame, so its callback runs while the manager is still
    // working through its tweens.
    Frames(1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(victim.IsActive());
    ExpectNear(t->Position(), {1, 0, 0}); // the new tween first moves in the next frame
    Frames(1);
    // The new tween has had 0.25 s of its 0.5 s.
    ExpectNear(t->Position(), {1, 0, 0.5f});
    Frames(1);
    // The one completion belongs to the second move: the victim was killed without its callback,
    // and the first move has a callback of its own.
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, StaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    Tween first = Tweens::Move(t, {1, 0, 0}, 0.25f);
    Frames(1);
    ASSERT_FALSE(first.IsActive());
    Tween second = Tweens::Move(t, {2, 0, 0}, 1);
    // Confirms that the slot really was reused. Without that the old handle would point at an
    // empty slot, and the calls below would prove nothing.
    EXPECT_EQ(first.Id().index, second.Id().index);
    first.Kill();
    first.Pause();
    EXPECT_TRUE(second.IsPlaying());
    // A handle that was never given a tween can be asked too, and reports inactive.
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, TransformTweenWithoutATransformIsRefused) {
    test::ExpectLoggedError expected("A transform tween was started without a transform");
    log::Capture capture;
    // The refused start still returns a handle, so chained setters do no harm and callers need no
    // check in between.
    EXPECT_FALSE(Tweens::Move(nullptr, {1, 0, 0}, 1).OnComplete(countCompletion).IsActive());
    EXPECT_FALSE(Tweens::LookAt(nullptr, {1, 0, 0}, 1).IsActive());
    Frames(1);
    EXPECT_EQ(capture.Count("A transform tween was started without a transform"), 2);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ZeroDurationCompletesInItsFirstFrame) {
    Tweens::Move(t, {3, 0, 0}, 0).OnComplete(countCompletion);
    // Even with no time to wait, completion comes from a frame and not from the call that starts
    // the tween, so a caller can finish setting it up.
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    ExpectNear(t->Position(), {3, 0, 0});
}

TEST_F(TweenTest, SpeedBasedTweenWithoutSpeedNeverArrives) {
    log::Capture capture;
    // With speed-based timing the last argument is the speed, so 0 means no progress, not an
    // instant finish as for a plain duration of 0.
    Tween tween = Tweens::Move(t, {3, 0, 0}, 0).SetSpeedBased().OnComplete(countCompletion);
    Frames(8);
    EXPECT_TRUE(capture.Contains("never arrives"));
    // The tween stays alive with its callback pending until something kills it or replaces it.
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);
    ExpectNear(t->Position(), {0, 0, 0});
}

TEST_F(TweenTest, CurveEaseIsReadOverItsOwnTimeSpan) {
    // Value 0 to 1 over curve time 0 to 2: halfway through the run reads the curve at time 1.
    AnimationCurve curve({{0, 0, 0, 0}, {1, 0.2f, 0, 0}, {2, 1, 0, 0}});
    Tweens::Move(t, {10, 0, 0}, 1).SetEase(curve);
    Frames(2);
    // At curve time 1 the key's value is 0.2, which makes x 2. Read at time 0.5, the curve would
    // give less.
    EXPECT_NEAR(t->Position().x, 2, kTolerance);
    Frames(2);
    ExpectNear(t->Position(), {10, 0, 0});
}

} // namespace
} // namespace umbra
