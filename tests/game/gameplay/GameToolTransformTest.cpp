/*
 * Checks that resetting a child places it on its parent in position, heading and scale, starting
 * from a child that differs in all three.
 */
#include "game/gameplay/GameToolTransform.h"

#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

namespace umbra::test {
namespace {

class GameToolTransformTest : public GameFixture {};

TEST_F(GameToolTransformTest, InitTransPutsAChildOnItsParentUnturnedAndUnscaled) {
    Transform* parent = GameObject::Create("MapControl")->GetTransform();
    // With the parent away from the origin, a reset of the world position instead of the local one
    // would leave the child at 0, 0, 0 and fail.
    parent->SetPosition({3, 0, 4});
    parent->SetEulerAngles({0, 90, 0});
    Transform* level = GameObject::Create("Level", parent)->GetTransform();
    level->SetLocalPosition({1, 2, 3});
    level->SetLocalEulerAngles({10, 20, 30});
    level->SetLocalScale({2, 2, 2});
    GameTool::InitTrans(level);
    EXPECT_TRUE(math::Approximately(level->Position(), {3, 0, 4}));
    EXPECT_TRUE(math::Approximately(level->Forward(), parent->Forward()));
    EXPECT_TRUE(math::Approximately(level->LossyScale(), {1, 1, 1}));
}

} // namespace
} // namespace umbra::test
