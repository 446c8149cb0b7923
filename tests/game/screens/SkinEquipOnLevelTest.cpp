/*
 * Checks that equipping a character on the skin screen swaps the assassin's model on a level that
 * is already built, and that the swap lasts into the next Ready state. The level is started first
 * and the interface root is made afterwards, since the screen is opened on top of it. The screen
 * and the level share the profile, whose current character must agree with the model.
 */
#include "game/gameplay/PlayerControl.h"
#include "game/screens/SkinUI.h"
#include "game/ui/view/UIManager.h"
#include "tests/game/gameplay/LevelFlowFixture.h"

#include <gtest/gtest.h>

namespace umbra::test {
namespace {

class SkinEquipOnLevelTest : public LevelFlowFixture {};

// The skin screen opens over a built level; what it equips is what the assassin wears from then on.
TEST_F(SkinEquipOnLevelTest, EquippingOnTheSkinScreenChangesTheAssassinOnTheLevelAtOnce) {
    StartAtLevel(2);
    Set(GameState::Ready);
    PlayerControl* assassin = PlayerControl::Instance();
    ASSERT_NE(assassin, nullptr);
    ASSERT_TRUE(assassin->objActor);
    EXPECT_NE(assassin->objActor->Name().find("Assassin1"), std::string::npos) << assassin->objActor->Name();

    UIManager::getInstance().SetUIRoot(engine->CreateGameObject("UIRoot")->GetTransform());
    // Character 3 has to be owned, as the equip button is offered for owned characters and pressed
    // below.
    PlayerInfo::ActorDataModule()->GetData(3)->IsLock(false);
    SkinUI* screen = UIManager::getInstance().Open<SkinUI>();
    ASSERT_NE(screen, nullptr);
    // Index 2 is the third entry; at() throws on a shorter list instead of reading past its end.
    SkinItem* third = screen->listSkinItem.at(2).Get();
    third->btnClick->Press();
    third->btnEquip->Press();
    ASSERT_TRUE(assassin->objActor);
    EXPECT_NE(assassin->objActor->Name().find("Assassin3"), std::string::npos) << assassin->objActor->Name();
    EXPECT_EQ(PlayerInfo::getInstance().CurrActor()->DataTemp().ID, 3);

    UIManager::getInstance().Close<SkinUI>();
    Set(GameState::Ready);
    EXPECT_NE(assassin->objActor->Name().find("Assassin3"), std::string::npos) << "the next level keeps it";
}

} // namespace
} // namespace umbra::test
