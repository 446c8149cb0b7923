/*
 * Runs the scale, position, rotation and colour tweens on real objects in fixed quarter-second
 * frames and compares the values reached at known times. A component is made on an inactive
 * object, configured, and then either started by enabling the object or played from code,
 * according to its trigger. Completion is counted through a callback held by the fixture, so a
 * test can tell a finished run from one that was replaced, stopped or hidden. The last test builds
 * the same components from a JSON template and checks that the settings survive reading and
 * cloning.
 */
#include "engine/core/TemplateIO.h"
#include "engine/ui/Image.h"
#include "game/ui/tween/TweenColor.h"
#include "game/ui/tween/TweenPosition.h"
#include "game/ui/tween/TweenRotation.h"
#include "game/ui/tween/TweenScale.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace umbra::test {
namespace {

using ::Tween::PlayStyle;
using ::Tween::TriggerType;
using ::Tween::TweenColor;
using ::Tween::TweenPosition;
using ::Tween::TweenRotation;
using ::Tween::TweenScale;

constexpr float kTolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Components are configured on an inactive object, as a template would leave them, and the object is
// enabled by the test; frames last a quarter second.
class TweenComponentsTest : public GameFixture {
protected:
    template <class T>
    T* MakeInactive(TriggerType trigger, Transform* parent = nullptr) {
        GameObject* object = GameObject::Create("tweened", parent);
        // Must come before AddComponent: on an active object the enable hook could start the tween
        // before the test has set its trigger, range or delay.
        object->SetActive(false);
        T* tween = object->AddComponent<T>();
        tween->TriggerType = trigger;
        return tween;
    }
    // Turns seconds into whole quarter-second frames, rounding to the nearest: 1.25 gives 5
    // frames, while 0.3 gives 1. Use multiples of 0.25 to get the exact time asked for.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / 0.25f + 0.5f), 0.25f); }

    int completions = 0;
    // Holds a pointer to the fixture, so every tween given this action adds to the same counter. A
    // test that runs several cases has to reset it between them.
    std::function<void()> countCompletion = [this] { ++completions; };
};

TEST_F(TweenComponentsTest, OpenTriggerStartsFromFromAfterItsDelayEachTimeTheObjectIsEnabled) {
    TweenScale* tween = MakeInactive<TweenScale>(TriggerType::OnOpen);
    tween->from = {0, 0, 0};
    tween->to = {1, 1, 1};
    tween->delay = 0.5f;
    Transform* t = tween->GetTransform();
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing == 0 ? "first show" : "shown again");
        // A value that is neither end of the range, so the zero read right after enabling proves
        // that the start value is applied at once and not when the delay is over.
        t->SetLocalScale({7, 7, 7});
        t->GetGameObject()->SetActive(true);
        ExpectNear(t->LocalScale(), {0, 0, 0});
        Seconds(0.5f);
        ExpectNear(t->LocalScale(), {0, 0, 0});
        // The delay has used up the first 0.5 s, so this is halfway through the one-second run,
        // and the next half second ends it.
        Seconds(0.5f);
        ExpectNear(t->LocalScale(), {0.5f, 0.5f, 0.5f}); // linear unless told otherwise
        Seconds(0.5f);
        ExpectNear(t->LocalScale(), {1, 1, 1});
        EXPECT_FALSE(tween->IsPlaying());
        t->GetGameObject()->SetActive(false);
    }
}

TEST_F(TweenComponentsTest, CodeTriggeredComponentsWaitAndRunFromTheCurrentValue) {
    TweenScale* tween = MakeInactive<TweenScale>(TriggerType::OnTrigger);
    tween->from = {0, 0, 0};
    tween->to = {2, 2, 2};
    Transform* t = tween->GetTransform();
    t->GetGameObject()->SetActive(true);
    Seconds(0.5f);
    ExpectNear(t->LocalScale(), {1, 1, 1});
    EXPECT_FALSE(tween->IsPlaying());

    int forwardDone = 0;
    tween->PlayForward([&] { ++forwardDone; });
    Seconds(0.5f);
    // Halfway from the current scale of 1 to 2. Had the run begun at the from value of 0, the
    // scale would be 1 here.
    ExpectNear(t->LocalScale(), {1.5f, 1.5f, 1.5f});

    // Backwards is a new run from where the scale is to from, over the whole duration, and only its
    // action is remembered.
    tween->PlayBackwards(countCompletion);
    Seconds(0.5f);
    // Halfway from 1.5 down to 0. Merely rewinding the half second already played would have
    // brought the scale back to 1 instead.
    ExpectNear(t->LocalScale(), {0.75f, 0.75f, 0.75f});
    Seconds(0.5f);
    ExpectNear(t->LocalScale(), {0, 0, 0});
    // Runs well past the end to show that the action fires once. The forward action was replaced
    // before its run finished, so it is never called.
    Seconds(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(forwardDone, 0);
}

// One play style with the loop settings it must report and the path it must follow. A loop count
// of -1 means endless, and a loop type of 1 means that every other pass runs backwards.
struct StyleCase {
    PlayStyle style;
    int loop, loopType;          // what GetData reports
    std::vector<float> expected; // x after each half second of a 1 s run from 0 to 4
    int completions;
};

TEST_F(TweenComponentsTest, OnlyASingleRunCompletesLoopsRestartAndPingPongGoesBackAndForth) {
    const StyleCase cases[] = {
        {PlayStyle::Once, 0, 0, {2, 4, 4, 4, 4, 4}, 1},
        {PlayStyle::Loop, -1, 0, {2, 4, 2, 4, 2, 4}, 0},
        {PlayStyle::PingPong, -1, 1, {2, 4, 2, 0, 2, 4}, 0},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        // The counter is shared by all cases. The endless tweens of earlier cases keep running
        // beside the current one, but they never complete and so cannot disturb its count.
        completions = 0;
        TweenPosition* tween = MakeInactive<TweenPosition>(TriggerType::OnTrigger);
        tween->to = {4, 0, 0};
        tween->PlayStyle = c.style;
        // Values no style reports, so a GetData that left its arguments untouched would fail the
        // comparison.
        int loop = 99, loopType = 99;
        tween->GetData(loop, loopType);
        EXPECT_EQ(loop, c.loop);
        EXPECT_EQ(loopType, c.loopType);

        tween->GetGameObject()->SetActive(true);
        tween->PlayForward(countCompletion);
        std::vector<float> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // Samples fall exactly on the ends of passes. A loop shows its end value of 4 there
            // and not the restart at 0, so it reads 2, 4, 2, 4, whereas ping-pong reads 2, 4, 2,
            // 0.
            Seconds(0.5f);
            seen.push_back(tween->GetTransform()->LocalPosition().x);
        }
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.expected[i], kTolerance) << "at " << i;
        Seconds(20);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(tween->IsPlaying(), c.completions == 0);
    }
}

TEST_F(TweenComponentsTest, HidingHalfwayDropsTheCompletionAndShowingAgainStartsOverWithoutIt) {
    TweenPosition* tween = MakeInactive<TweenPosition>(TriggerType::OnOpen);
    tween->from = {0, 0, 0};
    tween->to = {0, 0, 8};
    Transform* t = tween->GetTransform();
    t->GetGameObject()->SetActive(true);
    // Replaces the run that enabling has just started, and gives it an action to lose. It still
    // begins at 0, since no frame has passed, and reaches 4 of 8 after half a second.
    tween->PlayForward(countCompletion);
    Seconds(0.5f);
    t->GetGameObject()->SetActive(false);
    EXPECT_FALSE(tween->IsPlaying());
    // Enough time for the run to have finished, had hiding only suspended its effects. The
    // position stays at 4, where hiding left it.
    Seconds(2);
    ExpectNear(t->LocalPosition(), {0, 0, 4});
    EXPECT_EQ(completions, 0);

    // The play of the enable hook carries no action, and it replaces the one given before.
    t->GetGameObject()->SetActive(true);
    ExpectNear(t->LocalPosition(), {0, 0, 0});
    Seconds(2);
    ExpectNear(t->LocalPosition(), {0, 0, 8});
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenComponentsTest, PositionsAreLocalOrWorldAndRotationsTurnTheShortestWay) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    struct Case {
        bool isWorld;
        Vector3 worldAtStart, worldHalfway;
    };
    // The parent stands at x = 10. A local run from 0 to 4 is seen in the world at 10 and then 12,
    // while a world run ignores the parent and is seen at 0 and then 2.
    for (const Case& c : {Case{false, {10, 0, 0}, {12, 0, 0}}, Case{true, {0, 0, 0}, {2, 0, 0}}}) {
        SCOPED_TRACE(c.isWorld ? "world" : "local");
        TweenPosition* tween = MakeInactive<TweenPosition>(TriggerType::OnOpen, parent->GetTransform());
        tween->to = {4, 0, 0};
        tween->isWorld = c.isWorld;
        tween->GetGameObject()->SetActive(true);
        ExpectNear(tween->GetTransform()->Position(), c.worldAtStart);
        Seconds(0.5f);
        ExpectNear(tween->GetTransform()->Position(), c.worldHalfway);
    }

    TweenRotation* turn = MakeInactive<TweenRotation>(TriggerType::OnOpen, parent->GetTransform());
    turn->from = {0, 0, 0};
    turn->to = {0, 270, 0};
    // Turns the parent so that local and world angles differ by 30 degrees; the readings below are
    // local and must not contain that turn.
    parent->GetTransform()->SetEulerAngles({0, 30, 0});
    turn->GetGameObject()->SetActive(true);
    Seconds(0.5f);
    // Half of -90 is -45, which reads as 315. Going the long way round would give 135 here.
    EXPECT_NEAR(turn->GetTransform()->LocalEulerAngles().y, 315, 1e-2f); // -90 is nearer than +270
    Seconds(0.5f);
    EXPECT_NEAR(turn->GetTransform()->LocalEulerAngles().y, 270, 1e-2f);
}

TEST_F(TweenComponentsTest, EaseCurveAndSpeedSettingsReachTheTween) {
    struct Case {
        const char* name;
        std::function<void(TweenPosition&)> configure;
        float xAfterHalfASecond; // of a run from 0 to 1
    };
    // Each case is read after 0.5 s. OutQuad gives 1 - 0.5 * 0.5 = 0.75. As a speed, 0.5 units a
    // second needs 2 s for the distance of 1, so a quarter is done. The curve that is not asked
    // for is flat at 1, so using it by mistake would give 1 and not 0.5.
    const Case cases[] = {
        {"linear by default", [](TweenPosition&) {}, 0.5f},
        {"the ease set", [](TweenPosition& t) { t.ease = Ease::OutQuad; }, 0.75f},
        {"the curve when asked for",
         [](TweenPosition& t) {
             t.isUseAnimationCurve = true;
             // The middle key already reaches 1 at time 0.5, so the object is at its target
             // halfway through the run, where a linear run would be at 0.5.
             t.AnimationCurve = AnimationCurve({{0, 0, 2, 2}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
         },
         1.0f},
        {"a curve not asked for is ignored",
         [](TweenPosition& t) { t.AnimationCurve = AnimationCurve({{0, 1, 0, 0}, {1, 1, 0, 0}}); }, 0.5f},
        {"duration read as a speed", [](TweenPosition& t) { t.duration = 0.5f; t.isSpeedBased = true; }, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenPosition* tween = MakeInactive<TweenPosition>(TriggerType::OnOpen);
        tween->to = {1, 0, 0};
        // Has to happen before the object is enabled, because enabling starts the run with the
        // settings present at that time.
        c.configure(*tween);
        tween->GetGameObject()->SetActive(true);
        Seconds(0.5f);
        EXPECT_NEAR(tween->GetTransform()->LocalPosition().x, c.xAfterHalfASecond, kTolerance);
    }
}

TEST_F(TweenComponentsTest, PauseHoldsContinueResumesAndStopEndsWithoutCompleting) {
    TweenPosition* tween = MakeInactive<TweenPosition>(TriggerType::OnTrigger);
    tween->to = {4, 0, 0};
    tween->GetGameObject()->SetActive(true);
    tween->OnPause(); // nothing to pause yet
    tween->PlayForward(countCompletion);
    Seconds(0.25f);
    tween->OnPause();
    EXPECT_FALSE(tween->IsPlaying());
    Seconds(1);
    // Only the 0.25 s before the pause counts, a quarter of the way to 4. The paused second adds
    // nothing, and continuing goes on from 1 to 2.
    EXPECT_NEAR(tween->GetTransform()->LocalPosition().x, 1, kTolerance);
    tween->OnContinue();
    EXPECT_TRUE(tween->IsPlaying());
    Seconds(0.25f);
    EXPECT_NEAR(tween->GetTransform()->LocalPosition().x, 2, kTolerance);
    tween->OnStop();
    EXPECT_FALSE(tween->IsPlaying());
    // Gives a tween that was merely paused or still running time to move or complete; after a stop
    // the value stays where it was.
    Seconds(2);
    EXPECT_NEAR(tween->GetTransform()->LocalPosition().x, 2, kTolerance);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenComponentsTest, CompletionActionMayPlayTheComponentAgain) {
    TweenPosition* tween = MakeInactive<TweenPosition>(TriggerType::OnTrigger);
    tween->to = {4, 0, 0};
    tween->GetGameObject()->SetActive(true);
    // The action starts a new run while the old one is still finishing. The component must not
    // clear or overwrite the newly stored action afterwards, or the backward run would end
    // uncounted.
    tween->PlayForward([&] { tween->PlayBackwards(countCompletion); });
    Seconds(1);
    EXPECT_NEAR(tween->GetTransform()->LocalPosition().x, 4, kTolerance);
    // The backward run takes 1 s; the extra frame leaves room for it to begin one frame after the
    // forward run ends.
    Seconds(1.25f);
    EXPECT_NEAR(tween->GetTransform()->LocalPosition().x, 0, kTolerance);
    EXPECT_EQ(completions, 1);
}

// Compares alpha as well, since colour tweens fade it along with the other channels.
void ExpectNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, kTolerance);
    EXPECT_NEAR(actual.g, expected.g, kTolerance);
    EXPECT_NEAR(actual.b, expected.b, kTolerance);
    EXPECT_NEAR(actual.a, expected.a, kTolerance);
}

TEST_F(TweenComponentsTest, ColourWithoutAnElementNeverPlaysNorCompletes) {
    TweenColor* tween = MakeInactive<TweenColor>(TriggerType::OnOpen);
    tween->GetGameObject()->SetActive(true);
    EXPECT_FALSE(tween->IsPlaying());
    // Both directions are tried, because each must refuse to play and must also leave the action
    // unstored. A stored action could otherwise fire on some later run.
    tween->PlayForward(countCompletion);
    tween->PlayBackwards(countCompletion);
    EXPECT_FALSE(tween->IsPlaying());
    Seconds(2);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween->onComplete) << "not even remembered";

    // An element added later is found on the next play.
    auto* image = tween->GetGameObject()->AddComponent<Image>();
    tween->to = {0, 0, 0, 1};
    // The element is looked up again at this play, so the earlier failure is not remembered. The
    // run goes from the image's current colour to opaque black.
    tween->PlayForward(countCompletion);
    Seconds(1);
    ExpectNear(image->GetColor(), {0, 0, 0, 1});
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenComponentsTest, ColourFadesItsOwnElementOrTheOneSet) {
    // The two colours differ in red, blue and alpha, so the halfway value of 0.5 in each of those
    // shows that they are all blended.
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 0};
    for (bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "element set" : "own element");
        TweenColor* tween = MakeInactive<TweenColor>(TriggerType::OnOpen);
        auto* own = tween->GetGameObject()->AddComponent<Image>();
        Image* target = own;
        if (elsewhere) {
            target = GameObject::Create("other")->AddComponent<Image>();
            // An element set here takes precedence over the one on the tween's own object. The own
            // image must keep its white, which the last check of the loop confirms.
            tween->graphic = target;
        }
        tween->from = red;
        tween->to = blue;
        tween->GetGameObject()->SetActive(true);
        ExpectNear(target->GetColor(), red);
        Seconds(0.5f);
        ExpectNear(target->GetColor(), {0.5f, 0, 0.5f, 0.5f});
        Seconds(0.5f);
        ExpectNear(target->GetColor(), blue);
        EXPECT_EQ(tween->Graphic(), target);
        if (elsewhere) ExpectNear(own->GetColor(), {1, 1, 1, 1});
    }
}

TEST_F(TweenComponentsTest, TemplatesSetEveryFieldByName) {
    // The panel is inactive, so no enable hook starts a tween and the fields can be read as they
    // were set. The tint refers to picGlow, which is listed after it, so references can only be
    // resolved once all the children exist.
    nlohmann::json description = R"({
        "name": "panel", "active": false,
        "components": [{"type": "TweenScale", "from": [0, 0, 0], "to": [2, 2, 2], "duration": 2, "delay": 0.25,
                        "PlayStyle": 2, "TriggerType": 1, "TriggerGroup": 999, "ease": "InOutSine",
                        "isUseAnimationCurve": true, "AnimationCurve": [[0, 0], [2, 1]], "isSpeedBased": true}],
        "children": [
            {"name": "slide", "components": [{"type": "TweenPosition", "to": [0, 5, 0], "isWorld": true}]},
            {"name": "spin", "components": [{"type": "TweenRotation", "from": [0, 0, 10], "to": [0, 0, 20]}]},
            {"name": "tint", "components": [{"type": "TweenColor", "from": "#FF000080", "to": [0, 1, 0],
                                             "graphic": {"ref": "picGlow"}}]},
            {"name": "picGlow", "components": [{"type": "Image"}]}
        ]})"_json;
    GameObject* panel = templates::Read(description, engine->ActiveScene(), "test panel");
    ASSERT_NE(panel, nullptr);
    auto* scale = panel->GetComponent<TweenScale>();
    ASSERT_NE(scale, nullptr);
    ExpectNear(scale->from, {0, 0, 0});
    ExpectNear(scale->to, {2, 2, 2});
    EXPECT_EQ(scale->duration, 2);
    EXPECT_EQ(scale->delay, 0.25f);
    EXPECT_EQ(scale->PlayStyle, PlayStyle::PingPong);
    EXPECT_EQ(scale->TriggerType, TriggerType::OnTrigger);
    EXPECT_EQ(scale->TriggerGroup, 999);
    EXPECT_EQ(scale->ease, Ease::InOutSine);
    EXPECT_TRUE(scale->isUseAnimationCurve);
    // Each curve key is a time and a value, so the last key, [2, 1], puts the end at time 2.
    EXPECT_EQ(scale->AnimationCurve.EndTime(), 2);
    EXPECT_TRUE(scale->isSpeedBased);

    auto* slide = panel->GetTransform()->Find("slide")->GetGameObject()->GetComponent<TweenPosition>();
    ASSERT_NE(slide, nullptr);
    EXPECT_TRUE(slide->isWorld);
    ExpectNear(slide->to, {0, 5, 0});
    // The slide gives no ease, so it keeps the default, which is linear.
    EXPECT_EQ(slide->ease, Ease::Linear);
    auto* spin = panel->GetTransform()->Find("spin")->GetGameObject()->GetComponent<TweenRotation>();
    ASSERT_NE(spin, nullptr);
    ExpectNear(spin->from, {0, 0, 10});
    auto* tint = panel->GetTransform()->Find("tint")->GetGameObject()->GetComponent<TweenColor>();
    ASSERT_NE(tint, nullptr);
    // The last pair of hex digits is alpha: 80 is 128, about 0.5 of 255. The colour given as three
    // numbers gets full alpha.
    ExpectNear(tint->from, {1, 0, 0, 128 / 255.0f});
    ExpectNear(tint->to, {0, 1, 0, 1});
    EXPECT_EQ(tint->graphic.Get(), panel->GetTransform()->Find("picGlow")->GetGameObject()->GetComponent<Image>());

    // Cloned views keep their settings too.
    GameObject* copy = engine->Instantiate(panel);
    // Checks one plain number and the curve, which is compared key by key with the source by
    // value.
    EXPECT_EQ(copy->GetComponent<TweenScale>()->TriggerGroup, 999);
    EXPECT_EQ(copy->GetComponent<TweenScale>()->AnimationCurve, scale->AnimationCurve);
}

} // namespace
} // namespace umbra::test
