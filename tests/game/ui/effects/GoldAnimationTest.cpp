/*
 * Steps a coin through its whole course of hops, pause and flight in frames of 1/64 s, recording
 * its height after each one. The expected frame numbers depend on that frame length. A second test
 * destroys the coin between the hops and its arrival and checks that the callback stays silent.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/ui/effects/GoldAnimation.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace umbra::test {
namespace {

// A power of two, so every hop lasts a whole number of frames and peaks on one.
constexpr float Frame = 1.0f / 64;

class GoldAnimationTest : public GameFixture {};

TEST_F(GoldAnimationTest, TheCoinHopsFourTimesHalvingEachHopThenPausesAndFlies) {
    // The sideways speed MoveX is random, so several seeds are tried; the timing of the hops must
    // not depend on it.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::InitState(seed);
        GameObject* coin = GameObject::Create("coin");
        coin->GetTransform()->SetLocalPosition({10, 20, 0});
        auto* gold = coin->AddComponent<GoldAnimation>();
        Frames(1, Frame);
        GameObject* arrived = nullptr;
        double arrivedAt = 0;
        const double start = Time::Now();
        gold->StartMove({300, -40, 5}, [&](GameObject* object) {
            arrived = object;
            arrivedAt = Time::Now() - start;
        });
        EXPECT_GE(gold->MoveX, 50);
        EXPECT_LE(gold->MoveX, 100);

        std::vector<float> heights;
        while (gold->isMove) {
            Frames(1, Frame);
            heights.push_back(coin->GetTransform()->LocalPosition().y - 20);
        }
        // Rising and landing frames of each hop, with one frame between hops for the next hop's set-up.
        const struct {
            int peakFrame, landFrame;
            float height;
        } hops[] = {{16, 32, 100}, {41, 49, 50}, {54, 58, 25}, {61, 63, 12.5f}};
        // The hops last 32, 16, 8 and 4 frames, with one frame between them: the second starts
        // after frame 33, peaks at 33 + 8 = 41 and lands at 49. Heights are stored from index 0,
        // hence the - 1.
        for (const auto& hop : hops) {
            EXPECT_NEAR(heights[hop.peakFrame - 1], hop.height, 1e-3f)
                << "peak of the hop landing at " << hop.landFrame;
            EXPECT_NEAR(heights[hop.landFrame - 1], 0, 1e-3f);
        }
        ASSERT_EQ(heights.size(), 64u) << "the hopping ends the frame after the fourth landing";
        const float drift = coin->GetTransform()->LocalPosition().x - 10;
        // It drifts only while hopping (32 + 16 + 8 + 4 frames), never restarting between hops.
        EXPECT_NEAR(std::abs(drift), 60 * Frame * static_cast<float>(gold->MoveX), 1e-2f);
        // Angles may read as 0 to 360, where a turn of -96 appears as 264; taking the smaller of
        // both ways round gives 96 for either direction.
        const float spin = coin->GetTransform()->LocalEulerAngles().z;
        EXPECT_NEAR(std::min(spin, 360 - spin), 32 * 3, 1e-2f)
            << "3 degrees each frame of the first hop only";

        Frames(static_cast<int>((0.2f + 0.3f) / Frame) + 3, Frame);
        EXPECT_EQ(arrived, coin);
        // The hops take 64 frames, which is 1 s, so arrival is due at 1.5 s, give or take three
        // frames.
        EXPECT_NEAR(arrivedAt, 64 * Frame + 0.2 + 0.3, 3 * Frame) << "a 0.2 s pause, then a 0.3 s flight";
        EXPECT_TRUE(math::Approximately(coin->GetTransform()->Position(), {300, -40, 5}));
        Engine::Current().Destroy(coin);
    }
}

TEST_F(GoldAnimationTest, ACoinDestroyedBeforeItsFlightCallsNobody) {
    auto* gold = GameObject::Create("coin")->AddComponent<GoldAnimation>();
    gold->count = 0;
    bool called = false;
    gold->StartMove({100, 0, 0}, [&](GameObject*) { called = true; });
    while (gold->isMove)
        Frames(1, Frame);
    Engine::Current().Destroy(gold->GetGameObject());
    // One second is longer than the pause and flight together, so a call still pending would have
    // come by now.
    Frames(64, Frame);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace umbra::test
