/*
 * Plays animation states on small objects, moves time on with engine ticks and checks what reached
 * the transforms, the active flags and a recording component. The fixture gives each test an
 * animated body with a child, and the test fills in the states before calling Play. Play applies
 * the first pose at once; later poses come from ticks, so the expected values follow from the
 * number of ticks times their length. The last tests load states and tracks from JSON instead of
 * building them in code.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/Animatable.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateIO.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace umbra {
namespace {

// A drawn element as a renderer would be one: it keeps the sprite it was given and its colour.
class PaintedElement : public Component, public IAnimatable {
public:
    // Appends instead of overwriting, so a test sees the order of the sprites and also whether one
    // was sent twice.
    void SetAnimatedSprite(std::string_view path) override { sprites.emplace_back(path); }
    // Hands back the stored colour, which lets a change of alpha alone keep red, green and blue.
    Color GetAnimatedColor() const override { return color; }
    void SetAnimatedColor(const Color& c) override { color = c; }
    std::vector<std::string> sprites;
    Color color;
};

// A key is a time in seconds and four numbers. How many count depends on the property: scale and
// position use the first three, colour all four, alpha and the active flag just the first.
AnimationTrack Track(std::string path, TrackProperty property, std::vector<TrackKey> keys) {
    return {std::move(path), property, std::move(keys)};
}

// A hit flash: an object with a drawn element and a child "Flash" with its own element.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        body->AddComponent<PaintedElement>();
        flash->AddComponent<PaintedElement>();
        animator = body->AddComponent<Animator>();
    }
    // At the default step two ticks make 0.1 s, which is one sprite at a frame rate of 10.
    void Frames(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i)
            engine.Tick(dt);
    }
    PaintedElement& BodyPaint() { return *body->GetComponent<PaintedElement>(); }
    PaintedElement& FlashPaint() { return *flash->GetComponent<PaintedElement>(); }

    // Members are initialised in the order they are declared: the engine has to exist before the
    // objects are created, and the body before the child that takes its transform as parent.
    Engine engine;
    GameObject* body = GameObject::Create("body");
    GameObject* flash = GameObject::Create("Flash", body->GetTransform());
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, OnceStateShowsItsFramesInTurnAndHoldsTheLast) {
    animator->states.push_back({.name = "Walk", .frames = {"a", "b", "c"}, .frameRate = 10});
    animator->Play("Walk");
    EXPECT_EQ(BodyPaint().sprites, (std::vector<std::string>{"a"})); // the first frame shows at once
    Frames(2);                                                       // 0.1 s
    Frames(2);                                                       // 0.2 s
    EXPECT_EQ(BodyPaint().sprites, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(animator->IsPlaying("Walk"));
    // Eight ticks make 0.4 s, past the 0.3 s that three sprites last at 10 per second. The state
    // stops playing but stays the current one.
    Frames(4);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(animator->CurrentState(), "Walk");
    EXPECT_EQ(BodyPaint().sprites.size(), 3u); // a held frame is not sent again
}

TEST_F(AnimatorTest, LoopingStateWrapsAround) {
    animator->states.push_back({.name = "Idle", .loop = true, .frames = {"a", "b"}, .frameRate = 10});
    animator->Play("Idle");
    Frames(8); // 0.4 s: a b a b a
    EXPECT_EQ(BodyPaint().sprites, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
    EXPECT_TRUE(animator->IsPlaying());
}

TEST_F(AnimatorTest, TracksAnimateScalePositionColourAlphaAndActiveFlag) {
    // An empty path means the animator's own object, any other path a child. With no sprites and
    // no duration given, the state ends with its last key at 0.2 s.
    animator->states.push_back(
        {.name = "BEhit",
         .tracks = {Track("", TrackProperty::LocalScale, {{0, {1, 1, 1, 0}}, {0.2f, {2, 2, 2, 0}}}),
                    Track("Flash", TrackProperty::LocalPosition, {{0, {0, 0, 0, 0}}, {0.2f, {0, 4, 0, 0}}}),
                    Track("", TrackProperty::Color, {{0, {1, 0, 0, 1}}, {0.2f, {1, 1, 1, 1}}}),
                    Track("Flash", TrackProperty::Alpha, {{0, {1, 0, 0, 0}}, {0.2f, {0, 0, 0, 0}}}),
                    Track("Flash", TrackProperty::Active, {{0, {1, 0, 0, 0}}, {0.15f, {0, 0, 0, 0}}})}});
    // A colour unlike any key value, so that an alpha track overwriting red would show.
    FlashPaint().color = {0.3f, 0.4f, 0.5f, 1};
    animator->Play("BEhit");
    Frames(2); // 0.1 s, halfway
    // Halfway between the keys at 0 and 0.2 s: scale 1 to 2 gives 1.5, height 0 to 4 gives 2,
    // green 0 to 1 gives 0.5.
    EXPECT_NEAR(body->GetTransform()->LocalScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(flash->GetTransform()->LocalPosition().y, 2, 1e-5f);
    EXPECT_NEAR(BodyPaint().color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(FlashPaint().color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(FlashPaint().color.r, 0.3f, 1e-5f); // alpha leaves the colour alone
    EXPECT_TRUE(flash->ActiveSelf());
    Frames(1); // 0.15 s: the active flag steps, it does not blend
    EXPECT_FALSE(flash->ActiveSelf());
    // Seven ticks, 0.35 s in all, overshoot the end; the scale stays at its last key and does not
    // run on past 2.
    Frames(4);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_NEAR(body->GetTransform()->LocalScale().x, 2, 1e-5f);
}

// A chaser asks for its walk every frame: that must not freeze the walk on its first pose, while an
// attack played again after it finished must run again.
TEST_F(AnimatorTest, PlayGoesOnWithARunningStateAndRestartsAFinishedOne) {
    animator->states.push_back(
        {.name = "Pulse",
         .tracks = {Track("", TrackProperty::LocalScale, {{0, {1, 1, 1, 0}}, {1, {3, 3, 3, 0}}})}});
    animator->states.push_back({.name = "Walk", .loop = true, .frames = {"w1", "w2"}, .frameRate = 10});
    animator->Play("Pulse");
    Frames(10);
    animator->Play("Pulse");
    // Ten ticks are 0.5 s of a one-second rise from 1 to 3, hence 2. Had the second Play restarted
    // the state, the scale would be back at 1 and the time at 0.
    EXPECT_NEAR(body->GetTransform()->LocalScale().x, 2, 1e-4f);
    EXPECT_NEAR(animator->StateTime(), 0.5f, 1e-4f);
    Frames(12); // past its end
    ASSERT_FALSE(animator->IsPlaying());
    animator->Play("Pulse");
    // The restart puts the first pose back without waiting for a tick.
    EXPECT_NEAR(body->GetTransform()->LocalScale().x, 1, 1e-4f);
    EXPECT_EQ(animator->StateTime(), 0);

    animator->Play("Walk");
    for (int i = 0; i < 3; ++i) {
        animator->Play("Walk");
        Frames(1, 0.1f);
    }
    // One sprite at the first Play, then one for each 0.1 s tick. The repeated calls to Play add
    // none.
    EXPECT_EQ(BodyPaint().sprites, (std::vector<std::string>{"w1", "w2", "w1", "w2"}));
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndChangesNothing) {
    animator->states.push_back({.name = "BEhit", .loop = true, .frames = {"a"}});
    animator->Play("BEhit");
    log::Capture capture;
    animator->Play("BEhit3");
    EXPECT_TRUE(capture.Contains("Animator on \"body\" has no state \"BEhit3\""));
    EXPECT_TRUE(animator->IsPlaying("BEhit"));
}

TEST_F(AnimatorTest, TrackOnAMissingChildIsReportedAndSkipped) {
    // The broken track comes first, so the scale of 5 proves that the tracks after it still run.
    animator->states.push_back({.name = "S",
                                .tracks = {Track("Nope", TrackProperty::LocalScale, {{0, {2, 2, 2, 0}}}),
                                           Track("", TrackProperty::LocalScale, {{0, {5, 5, 5, 0}}})}});
    log::Capture capture;
    animator->Play("S");
    EXPECT_TRUE(capture.Contains("animates \"Nope\", which does not exist"));
    EXPECT_NEAR(body->GetTransform()->LocalScale().x, 5, 1e-5f);
}

TEST_F(AnimatorTest, EnablingRestartsTheDefaultStateAndDisablingForgetsTheState) {
    animator->states.push_back({.name = "Idle", .loop = true, .frames = {"i1", "i2"}});
    animator->states.push_back({.name = "SheildShan", .frames = {"s1"}});
    animator->defaultState = "Idle";
    // The animator was enabled in SetUp, before it had a default state, so it has to be switched
    // off and on to start one.
    body->SetActive(false);
    body->SetActive(true);
    EXPECT_TRUE(animator->IsPlaying("Idle"));
    // Leaves the default state, so that coming back to "Idle" cannot be mistaken for resuming the
    // last one.
    animator->Play("SheildShan");
    body->SetActive(false);
    EXPECT_FALSE(animator->IsPlaying());
    // Unlike a finished state, which keeps its name, a disabled animator has no current state.
    EXPECT_EQ(animator->CurrentState(), "");
    Frames(2); // a disabled animator does not advance
    body->SetActive(true);
    EXPECT_TRUE(animator->IsPlaying("Idle"));
    // The last sprite before this was "s1", so the default state has sent its first sprite anew.
    EXPECT_EQ(BodyPaint().sprites.back(), "i1");
}

TEST_F(AnimatorTest, StateThatSwitchesItsOwnObjectOffStops) {
    animator->states.push_back(
        {.name = "Vanish",
         .tracks = {Track("", TrackProperty::Active, {{0, {1, 0, 0, 0}}, {0.1f, {0, 0, 0, 0}}}),
                    Track("", TrackProperty::LocalScale, {{0, {1, 1, 1, 0}}, {0.2f, {9, 9, 9, 0}}})}});
    animator->Play("Vanish");
    // Four ticks reach 0.2 s, where the scale would be 9. The object goes inactive at 0.1 s, with
    // the scale only about halfway there, and its animator stops with it.
    Frames(4);
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_LT(body->GetTransform()->LocalScale().x, 9);
}

TEST_F(AnimatorTest, StatesComeFromTemplates) {
    auto description = nlohmann::json::parse(R"({
        "name": "Hit", "children": [ { "name": "Flash" } ],
        "components": [ { "type": "Animator", "defaultState": "",
          "states": [
            { "name": "BEhit2", "duration": 0.4,
              "tracks": [ { "path": "Flash", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.2, [3, 3, 3]]] },
                          { "path": "Flash", "property": "active", "keys": [[0, true], [0.3, false]] } ] },
            { "name": "Spin", "loop": true, "frames": ["Texture/a", "Texture/b"], "frameRate": 4 } ] } ] })");
    GameObject* hit = templates::Read(description, engine.ActiveScene(), "test");
    ASSERT_NE(hit, nullptr);
    auto* loaded = hit->GetComponent<Animator>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->states.size(), 2u);
    const AnimationState& state = loaded->states[0];
    // The duration given in the template wins over the last key, which is at 0.3 s.
    EXPECT_FLOAT_EQ(state.Length(), 0.4f);
    EXPECT_EQ(state.tracks[1].property, TrackProperty::Active);
    EXPECT_TRUE(loaded->states[1].loop);
    // Without a duration the length comes from the sprites: two at 4 per second last 0.5 s.
    EXPECT_FLOAT_EQ(loaded->states[1].Length(), 0.5f);

    loaded->Play("BEhit2");
    // The loaded object is in the active scene, so the fixture's ticks drive it too. At 0.1 s the
    // scale is halfway from 1 to 3.
    Frames(2);
    Transform* hitFlash = hit->GetTransform()->Find("Flash");
    EXPECT_NEAR(hitFlash->LocalScale().x, 2, 1e-4f);
    Frames(4); // 0.3 s
    EXPECT_FALSE(hitFlash->GetGameObject()->ActiveSelf());

    // Written and read back, the states are the same.
    nlohmann::json written = templates::Write(hit);
    GameObject* copy = templates::Read(written, engine.ActiveScene(), "copy");
    ASSERT_NE(copy, nullptr);
    const auto& copied = copy->GetComponent<Animator>()->states;
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[1].frames, loaded->states[1].frames);
    EXPECT_EQ(copied[0].tracks[0].keys.size(), 2u);
    // The template gives three numbers for a scale; the fourth is filled with 0.
    EXPECT_EQ(copied[0].tracks[0].keys[1].value, glm::vec4(3, 3, 3, 0));
}

TEST_F(AnimatorTest, UnknownTrackPropertyInATemplateIsReported) {
    // Declared before the read, so that it is in place when the error is logged. The message
    // starts with the source set in the context.
    test::ExpectLoggedError expected("Prefab/Game/Actor/Hero: unknown animated property \"rotation\"");
    TemplateReadContext context;
    context.source = "Prefab/Game/Actor/Hero";
    AnimationTrack track;
    FieldCodec<AnimationTrack>::Read(nlohmann::json::parse(R"({"property": "rotation", "keys": [[0, 1]]})"),
                                     track, context);
    // The key itself is well formed, yet it is not taken over once the property is unknown.
    EXPECT_TRUE(track.keys.empty());
}

} // namespace
} // namespace umbra
