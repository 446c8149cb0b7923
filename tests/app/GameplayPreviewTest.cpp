// The gameplay look, rendered from the preview scene: at a glance a player must tell where each guard
// looks and whether it has seen the assassin, where the assassin stands and where its route goes.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/app/SceneScreenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace umbra {
namespace {

using test::Rgb;

bool IsAlarmRed(const Rgb& c) {
    return c.r > 200 && c.g < 110 && c.b < 100;
}
bool IsPaleGold(const Rgb& c) {
    return c.r > 220 && c.g > 180 && c.b < 140;
}
bool IsInk(const Rgb& c) {
    return std::min({c.r, c.g, c.b}) > 200;
}

class GameplayPreviewTest : public test::SceneScreenshot {
protected:
    GameplayPreviewTest() : SceneScreenshot("Scenes/GameplayPreview") {}

    static Transform* Placed(const std::string& name) {
        GameObject* object = Engine::Current().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->GetTransform() : nullptr;
    }
    /// The floor a distance ahead of a guard (negative: behind it).
    Rgb Ahead(const std::string& guard, float distance) const {
        Transform* t = Placed(guard);
        return t ? AtWorld(t->Position() + t->Forward() * distance) : Rgb{0, 0, 0};
    }
    /// The floor a distance to a guard's right (negative: its left).
    Rgb Beside(const std::string& guard, float distance) const {
        Transform* t = Placed(guard);
        return t ? AtWorld(t->Position() + t->Right() * distance) : Rgb{0, 0, 0};
    }
    /// Pixels around where a world point lands that pass a test.
    template <class Test> int CountNear(const Vector3& world, int radius, Test test) const {
        Vector3 centre = camera_->WorldToScreenPoint(world);
        int found = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (test(At(static_cast<int>(centre.x) + dx, Height - static_cast<int>(centre.y) + dy)))
                    ++found;
        return found;
    }
};

TEST_F(GameplayPreviewTest, FansShowWhereGuardsLookAndWhichHaveSeenTheAssassin) {
    // Beside the guard, clear of its figure and of its fan: the night floor (behind it is off the picture).
    const Rgb behind = Beside("GuardWatch", -1.5f);
    EXPECT_GT(behind.b, behind.r + 15) << behind;
    const Rgb watching = Ahead("GuardWatch", 2.3f);
    EXPECT_GT(watching.r, behind.r + 60) << watching << " over " << behind;
    EXPECT_GT(watching.r, watching.b + 40) << watching;
    // The lantern colour alone has a third as much blue as red; the night floor under it adds blue.
    EXPECT_GT(watching.b * 2, watching.r) << "the floor shows through: " << watching;

    const Rgb searching = Ahead("GuardSearch", 2.3f);
    EXPECT_GT(searching.r, searching.g + 50) << searching;
    EXPECT_GT(searching.r, searching.b + 40) << searching;
    EXPECT_GT(watching.g, searching.g + 40)
        << "the alarm is told apart: " << watching << " and " << searching;
}

TEST_F(GameplayPreviewTest, IconsFloatOverTheirGuards) {
    Transform* alarmed = Placed("AlarmIcon");
    Transform* doubting = Placed("DoubtIcon");
    ASSERT_TRUE(alarmed && doubting);
    EXPECT_GT(CountNear(alarmed->Position(), 10, IsAlarmRed), 60);
    EXPECT_EQ(CountNear(alarmed->Position(), 10, IsPaleGold), 0);
    EXPECT_GT(CountNear(doubting->Position(), 10, IsPaleGold), 60);
    EXPECT_EQ(CountNear(doubting->Position(), 10, IsAlarmRed), 0);
    EXPECT_NEAR(alarmed->Position().x, Placed("GuardSearch")->Position().x, 0.01f);
    EXPECT_NEAR(doubting->Position().z, Placed("GuardLookAround")->Position().z, 0.01f);
}

TEST_F(GameplayPreviewTest, TheAssassinAndItsRouteStandOut) {
    Transform* assassin = Placed("Assassin");
    ASSERT_NE(assassin, nullptr);
    // The teal ring around the assassin's feet.
    const Rgb ring = AtWorld(assassin->Position() + Vector3(-0.6f, 0.01f, 0));
    EXPECT_GT(ring.g, ring.r + 60) << ring;
    EXPECT_GT(ring.b, ring.r + 60) << ring;

    Transform* route = Placed("Route");
    ASSERT_NE(route, nullptr);
    ASSERT_FALSE(route->Children().empty());
    for (Transform* marker : route->Children())
        EXPECT_GT(CountNear(marker->Position(), 5, IsInk), 4) << marker->GetGameObject()->Name();
    EXPECT_GT(CountNear(Placed("EndArrow")->Position(), 8, IsInk), 40);
}

} // namespace
} // namespace umbra
