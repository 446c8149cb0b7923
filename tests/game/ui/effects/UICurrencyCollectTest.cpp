/*
 * Runs the coin burst against a small template written for the test and follows the icons by their
 * local positions. A run goes through burst, hang and flight; its icons sit under a holder that is
 * hidden at the end and taken again by the next run. The tests cover the icon count, the path,
 * stopping, and reuse through the pool. Nearly all of them take effects through Get, so the
 * template has to be written and the view created in SetUp first.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/PoolManager.h"
#include "game/ui/effects/UICurrencyCollect.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

// Frame and phase lengths are powers of two, so the timers land exactly on their ends.
constexpr float Frame = 0.125f;

class UICurrencyCollectTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // With these bounds the amounts used below give 3 icons under 100 and 10 from 100 on.
        WriteEffect(10, 3, 100);
        Random::InitState(7);
        view = GameObject::Create("view")->AddComponent<RectTransform>();
        Frames(1, Frame); // the first routine step reads the frame time at once
    }

    // Writes the template that Get builds effects from. The phases of 0.5, 0.25 and 0.5 s are 4, 2
    // and 4 frames, 1.25 s in all, so the default return after 2 s comes when a run is over. The
    // icon is an inactive child that the component refers to by name, which is why it is not drawn
    // itself.
    void WriteEffect(int maxIcon, int minIcon, int maxCurrency, float despawnAfter = 2) {
        WriteAsset("Prefab/Effect/UICurrencyCollect.json", R"({"name": "UICurrencyCollect", "components": [
            {"type": "RectTransform", "sizeDelta": [0, 0]},
            {"type": "UICurrencyCollect", "maxIcon": )" + std::to_string(maxIcon) +
                                                               R"(, "minIcon": )" + std::to_string(minIcon) +
                                                               R"(, "maxCurrency": )" +
                                                               std::to_string(maxCurrency) + R"(,
             "range": 40, "timeToBoom": 0.5, "timeToStop": 0.25, "timeToCollect": 0.5,
             "prefab": {"ref": "picIcon"}},
            {"type": "AutoDeSpawn", "time": )" + std::to_string(despawnAfter) +
                                                               R"(}],
          "children": [{"name": "picIcon", "active": false,
                        "components": [{"type": "RectTransform", "sizeDelta": [8, 8]}, {"type": "Image"}]}]})");
    }

    // The icons on screen: a hidden holder shows none, and icons left from a larger run wait hidden.
    static std::vector<Vector3> IconPositions(const UICurrencyCollect& effect) {
        std::vector<Vector3> at;
        // An effect that has not played yet may have no holder, and then the list is empty.
        if (Transform* holder = effect.parentOfCurrency.Get();
            holder && holder->GetGameObject()->ActiveSelf())
            for (Transform* icon : holder->Children())
                if (icon->GetGameObject()->ActiveSelf()) at.push_back(icon->LocalPosition());
        return at;
    }
    static int IconCount(const UICurrencyCollect& effect) {
        return static_cast<int>(IconPositions(effect).size());
    }

    RectTransform* view = nullptr;
};

TEST_F(UICurrencyCollectTest, AnAmountBurstsOneStepOfIconsPerMaxCurrencyWithinTheBounds) {
    struct Case {
        int maxIcon, minIcon, maxCurrency, amount, icons;
    };
    // An amount below maxCurrency gives minIcon, also when it is zero or negative; from one full
    // maxCurrency on, maxIcon is the limit, so 250 gives 10 just as 100 does. A maxCurrency of 0
    // falls back to minIcon instead of dividing by zero, and the INT_MAX and INT_MIN rows show
    // that extreme amounts stay within the bounds.
    const Case cases[] = {
        {10, 3, 100, 99, 3},      {10, 3, 100, 100, 10}, {10, 3, 100, 250, 10}, {10, 3, 100, 0, 3},
        {10, 3, 100, -500, 3},    {10, 3, 0, 5000, 3},   {10, 0, 0, 5000, 0},   {10, 3, 1, INT_MAX, 10},
        {10, 3, 100, INT_MIN, 3}, {4, 4, 100, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("maxIcon " + std::to_string(c.maxIcon) + ", minIcon " + std::to_string(c.minIcon) +
                     ", maxCurrency " + std::to_string(c.maxCurrency) + ", amount " +
                     std::to_string(c.amount));
        // Built by hand instead of through Get, so that each case has its own bounds and no pooled
        // effect carries icons over.
        GameObject* object = GameObject::Create("effect", view);
        object->AddComponent<RectTransform>();
        GameObject* icon = GameObject::Create("picIcon", object->GetTransform());
        icon->AddComponent<RectTransform>();
        auto* effect = object->AddComponent<UICurrencyCollect>();
        effect->prefab = icon->AddComponent<Image>();
        icon->SetActive(false);
        effect->maxIcon = c.maxIcon;
        effect->minIcon = c.minIcon;
        effect->maxCurrency = c.maxCurrency;
        effect->timeToBoom = 1;
        effect->BoombToCollectCurrency(c.amount, {0, 0, 0}, {0, 0, 0});
        // Counted right after the call with no frame in between, so the icons must exist as soon
        // as the run is started.
        EXPECT_EQ(IconCount(*effect), c.icons);
        Engine::Current().Destroy(object);
    }
}

TEST_F(UICurrencyCollectTest, IconsBurstSlowingDownHangThenFlyInAStraightLineAndVanish) {
    const Vector3 from{10, 20, 0};
    // The target is measured from the holder, which sits at the burst origin. A target of zero
    // therefore brings the icons back to (10, 20, 0) in the view, not to the view's own origin.
    for (const Vector3 to : {Vector3{-30, 50, 0}, Vector3{0, 0, 0}}) {
        SCOPED_TRACE("to (" + std::to_string(to.x) + ", " + std::to_string(to.y) + ")");
        UICurrencyCollect* effect = UICurrencyCollect::Get(150, from, to, view);
        ASSERT_NE(effect, nullptr);
        ASSERT_TRUE(effect->isPlaying());
        Ref<Transform> holder = effect->parentOfCurrency;
        EXPECT_TRUE(math::Approximately(holder->LocalPosition(), from))
            << "the holder sits at the burst origin";

        // One step runs at once, then one per frame: the burst's four, two of hanging, the flight's four.
        std::vector<std::vector<Vector3>> steps{IconPositions(*effect)};
        for (int frame = 0; frame < 10; ++frame) {
            Frames(1, Frame);
            steps.push_back(IconPositions(*effect));
        }
        // The burst ends with its fourth step, index 3. These resting places are random, so the
        // other steps are checked relative to them.
        const std::vector<Vector3>& landed = steps[3];
        ASSERT_EQ(landed.size(), 10u);
        int apart = 0;
        for (size_t i = 0; i < landed.size(); ++i) {
            EXPECT_LE(glm::length(landed[i]), 40.0f + 1e-3f) << "within range of the origin, icon " << i;
            // Guards against icons that all land on one spot, which would satisfy the range check
            // as well.
            if (glm::length(landed[i] - landed[0]) > 1) ++apart;
            // Each frame covers t / timeToBoom of what was left: 1/4, then 1/2 of the rest, then 3/4.
            const float burstShare[] = {0.25f, 0.625f, 0.90625f, 1};
            // The shares add up as 0.25, then 0.25 + 0.75 / 2 = 0.625, then 0.625 + 0.375 * 3 / 4
            // = 0.90625, and then all of the way.
            for (int step = 0; step < 4; ++step)
                EXPECT_TRUE(math::Approximately(steps[step][i], landed[i] * burstShare[step]))
                    << "burst step " << step;
            for (int step = 4; step <= 5; ++step)
                EXPECT_TRUE(math::Approximately(steps[step][i], landed[i])) << "hanging, step " << step;
            for (int step = 6; step <= 9; ++step) {
                // Steps 6 to 9 give 1/4, 1/2, 3/4 and 1: the flight has an even speed, unlike the
                // burst.
                float share = static_cast<float>(step - 5) / 4;
                EXPECT_TRUE(math::Approximately(steps[step][i], glm::mix(landed[i], to, share)))
                    << "flight step " << step;
            }
        }
        EXPECT_GT(apart, 5) << "the burst scatters the icons";
        // The icons are at the target in step 9 and still shown; the next frame ends the run and
        // hides them.
        EXPECT_TRUE(steps[10].empty()) << "the holder is hidden with the last step";
        EXPECT_FALSE(effect->isPlaying());
        ASSERT_TRUE(holder) << "the holder and its icons wait for the next run";
        EXPECT_FALSE(holder->GetGameObject()->ActiveSelf());
        EXPECT_EQ(effect->GetTransform()->ChildCount(), 2) << "the icon template and the holder";
    }
}

TEST_F(UICurrencyCollectTest, StopAniRemovesTheIconsAtOnceInEveryPhaseAndTheEffectPlaysAgain) {
    // By the steps of the test above, frame 1 is in the burst (up to 3), frame 4 in the hang (4
    // and 5) and frame 7 in the flight (6 to 9).
    for (int framesBeforeStop : {1, 4, 7}) { // bursting, hanging, flying
        SCOPED_TRACE("stopped after frame " + std::to_string(framesBeforeStop));
        UICurrencyCollect* effect = UICurrencyCollect::Get(100, {0, 0, 0}, {50, 0, 0}, view);
        Frames(framesBeforeStop, Frame);
        Ref<Transform> holder = effect->parentOfCurrency;
        ASSERT_TRUE(holder);
        effect->StopAni();
        EXPECT_FALSE(effect->isPlaying());
        EXPECT_FALSE(holder->GetGameObject()->ActiveSelf()) << "not drawn from now on";
        Frames(1, Frame);
        EXPECT_TRUE(IconPositions(*effect).empty());
        effect->StopAni(); // a stop without a run changes nothing

        // Starts with 20 after a run of 100, so the holder has ten icons of which three are
        // needed.
        effect->BoombToCollectCurrency(20, {0, 0, 0}, {0, 0, 0});
        EXPECT_TRUE(effect->isPlaying());
        EXPECT_EQ(IconCount(*effect), 3) << "the larger run's other seven icons stay hidden";
        EXPECT_EQ(effect->parentOfCurrency.Get(), holder.Get()) << "the holder is taken again";
        effect->StopAni();
        Frames(1, Frame);
    }
}

// The icons are kept from run to run, so a picture given between runs must reach them as well as the
// template they were copied from.
TEST_F(UICurrencyCollectTest, APictureGivenBetweenRunsShowsOnEveryIconOfTheNextRun) {
    // The amount of 500 makes all ten icons with the old picture before the new one is given.
    UICurrencyCollect* effect = UICurrencyCollect::Get(500, {0, 0, 0}, {0, 0, 0}, view);
    ASSERT_NE(effect, nullptr);
    effect->StopAni();
    auto picture = std::make_shared<Sprite>();
    effect->sprite(picture);
    for (int amount : {20, 500}) { // the run's first three, then the seven that waited hidden too
        SCOPED_TRACE("amount " + std::to_string(amount));
        effect->BoombToCollectCurrency(amount, {0, 0, 0}, {0, 0, 0});
        int shown = 0;
        for (Transform* icon : effect->parentOfCurrency->Children()) {
            // Icons still hidden are passed over here; the run with 500 shows them and checks them
            // then.
            if (!icon->GetGameObject()->ActiveSelf()) continue;
            ++shown;
            EXPECT_EQ(icon->GetGameObject()->GetComponent<Image>()->sprite, picture);
        }
        EXPECT_EQ(shown, IconCount(*effect));
        effect->StopAni();
    }
}

TEST_F(UICurrencyCollectTest, ARequestOnARunningEffectIsIgnoredWhileGetPlaysAnotherEffect) {
    UICurrencyCollect* first = UICurrencyCollect::Get(20, {0, 0, 0}, {0, 0, 0}, view);
    Frames(2, Frame);
    Transform* holder = first->parentOfCurrency.Get();
    const std::vector<Vector3> before = IconPositions(*first);
    // The amount and the start differ from the running ones, so taking over either would show in
    // the checks below.
    first->BoombToCollectCurrency(500, {90, 90, 0}, {0, 0, 0});
    EXPECT_EQ(first->parentOfCurrency.Get(), holder);
    // No frame passes between the two readings, so the positions can be compared exactly.
    EXPECT_EQ(IconPositions(*first), before);
    EXPECT_TRUE(math::Approximately(first->startPos(), {0, 0, 0}));

    UICurrencyCollect* second = UICurrencyCollect::Get(500, {90, 90, 0}, {0, 0, 0}, view);
    EXPECT_NE(second, first);
    EXPECT_EQ(IconCount(*second), 10);
    EXPECT_EQ(IconCount(*first), 3);
    EXPECT_EQ(second->GetTransform()->Parent(), view);
}

TEST_F(UICurrencyCollectTest, AReturnedEffectIsReusedAtTheViewOriginWithAFreshRun) {
    UICurrencyCollect* effect = UICurrencyCollect::Get(20, {0, 0, 0}, {0, 0, 0}, view);
    // 2 s are 16 frames, and one more makes sure that the timer has run out.
    Frames(static_cast<int>(2 / Frame) + 1, Frame); // the template's timed return
    ASSERT_FALSE(effect->GetGameObject()->ActiveSelf());

    RectTransform* otherView = GameObject::Create("other view")->AddComponent<RectTransform>();
    otherView->SetLocalPosition({300, 0, 0});
    // Leaves a scale and a parent that the next Get has to replace; the second view also lies away
    // from the origin, so keeping the old world position would show as a local offset.
    effect->GetTransform()->SetLocalScale({2, 2, 2});
    UICurrencyCollect* again = UICurrencyCollect::Get(300, {5, 5, 0}, {0, 0, 0}, otherView);
    EXPECT_EQ(again, effect);
    EXPECT_EQ(again->GetTransform()->Parent(), otherView);
    EXPECT_TRUE(math::Approximately(again->GetTransform()->LocalPosition(), {0, 0, 0}));
    EXPECT_TRUE(math::Approximately(again->GetTransform()->LocalScale(), {1, 1, 1}));
    EXPECT_EQ(IconCount(*again), 10);
    // The first run had three icons and this one has ten, yet the holder is extended and not
    // joined by a second one.
    EXPECT_EQ(again->GetTransform()->ChildCount(), 2) << "the template and one holder";
}

TEST_F(UICurrencyCollectTest, AnEffectReturnedMidRunDropsItsIconsAndPlaysWhenTakenAgain) {
    UICurrencyCollect* effect = UICurrencyCollect::Get(20, {0, 0, 0}, {0, 0, 0}, view);
    // Two frames in, the icons are still bursting when the object goes back to the pool.
    Frames(2, Frame);
    Ref<Transform> holder = effect->parentOfCurrency;
    PoolManager::Despawn(effect->GetGameObject());
    EXPECT_FALSE(effect->isPlaying());
    Frames(1, Frame);
    EXPECT_FALSE(holder->GetGameObject()->ActiveSelf());

    UICurrencyCollect* again = UICurrencyCollect::Get(20, {0, 0, 0}, {0, 0, 0}, view);
    ASSERT_EQ(again, effect);
    // The interrupted run must not leave the effect marked as playing, or this request would be
    // ignored like one on a running effect.
    EXPECT_TRUE(again->isPlaying());
    EXPECT_EQ(IconCount(*again), 3);
}

TEST_F(UICurrencyCollectTest, WithoutATemplateOrAnIconNothingPlaysAndTheCauseIsLogged) {
    ExpectLoggedError noTemplate("No coins for 100 gold");
    ExpectLoggedError noIcon("UICurrencyCollect on 'bare' has no icon template");
    // Removes the template that SetUp wrote, so Get has nothing to build from and returns null.
    std::filesystem::remove(assets / "Prefab/Effect/UICurrencyCollect.json");
    EXPECT_EQ(UICurrencyCollect::Get(100, {0, 0, 0}, {0, 0, 0}, view), nullptr);

    // The component is added without a prefab, so the request has no icon to copy and no run
    // begins.
    auto* bare = GameObject::Create("bare", view)->AddComponent<UICurrencyCollect>();
    bare->BoombToCollectCurrency(100, {0, 0, 0}, {0, 0, 0});
    EXPECT_FALSE(bare->isPlaying());
}

} // namespace
} // namespace umbra::test
