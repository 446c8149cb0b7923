/*
 * Checks that the game state hash is repeatable and reacts to the assassin's position, a guard's
 * position and a guard's hit points. The fixture starts a level with two guards. The test takes
 * one baseline hash, then for each case applies a change, expects a different hash, undoes it and
 * expects the baseline again.
 */
#include "game/gameplay/GameStateHash.h"

#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/PlayerControl.h"
#include "tests/game/gameplay/LevelFlowFixture.h"

#include <gtest/gtest.h>

namespace umbra::test {
namespace {

class GameStateHashTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        UseGuards({GuardRow(1, 1, "10")});
        UseLevels({{1, "Level1", "1,1"}, {2, "Yard", "1,2"}});
        WriteLevel("Yard", OpenLevel("Yard", 10, 10, {5, 0, 1}, {{3, 0, 8}, {7, 0, 8}}));
        StartAtLevel(2);
        Set(GameState::Ready);
        Set(GameState::Gameing);
    }
};

// Between two hashes no frame runs, so the profile is the same and only what the case changes differs.
TEST_F(GameStateHashTest, HashFollowsWhereTheAssassinAndTheGuardsStandAndTheGuardsHitPoints) {
    ASSERT_EQ(Level()->listEnemy.size(), 2u);
    // The second guard rather than the first, so a hash that covered only the front of the list
    // would fail here.
    EnemyBase& guard = *Level()->listEnemy[1];
    Transform& assassin = *PlayerControl::Instance()->GetTransform();
    const uint64_t before = game::GameStateHash();
    EXPECT_EQ(game::GameStateHash(), before) << "hashing changes nothing";

    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    // Copied before any case runs, so each undo writes back the exact starting numbers;
    // subtracting the offset again could leave a rounding difference and miss the baseline.
    const Vector3 assassinAt = assassin.Position(), guardAt = guard.GetTransform()->Position();
    const int32_t guardHp = guard.Hp();
    const Case cases[] = {
        {"the assassin moved",
         [&] {
             assassin.SetPosition(assassinAt + Vector3{0.01f, 0, 0});
         },
         [&] { assassin.SetPosition(assassinAt); }},
        {"the assassin rose",
         [&] {
             assassin.SetPosition(assassinAt + Vector3{0, 0.5f, 0});
         },
         [&] { assassin.SetPosition(assassinAt); }},
        {"the second guard moved",
         [&] {
             guard.GetTransform()->SetPosition(guardAt + Vector3{0, 0, 0.01f});
         },
         [&] { guard.GetTransform()->SetPosition(guardAt); }},
        {"the second guard was hurt", [&] { guard.Hp(guardHp - 1); }, [&] { guard.Hp(guardHp); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_NE(game::GameStateHash(), before);
        c.undo();
        // Confirms the undo was complete, so the next case's difference comes from its own change
        // alone.
        EXPECT_EQ(game::GameStateHash(), before);
    }
}

} // namespace
} // namespace umbra::test
