// The assassin's strikes (reach, sight through obstacles, the shield, the pause between strikes) and the
// guards' strikes on it (flash, knock-back, hit points, tint, death), on the shipped main scene.
#include "engine/anim/Animator.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "tests/game/gameplay/AssassinFixture.h"
#include "tests/support/RecordingRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace umbra::test {
namespace {

constexpr float Tolerance = 0.02f;

class PlayerControlCombatTest : public AssassinFixture {
protected:
    static int HpOf(const EnemyBase* guard) { return guard->Hp(); }
    float AssassinZ() const { return assassin->GetTransform()->Position().z; }
};

TEST_F(PlayerControlCombatTest, AShieldGuardIsStruckOnlyFromBehindAndAFrontalStrikeBouncesTheAssassinBack) {
    // The assassin walks at a shield guard 1.9 ahead, just inside its reach of 2, so that the first frame
    // of a bounce takes it out of reach; a wall may stand behind the assassin.
    const struct {
        const char* name;
        float guardYaw;           // 180: facing the assassin; 0: its back to it
        std::vector<Wall> behind; // walls south of the start point
        bool struck;
        float endZ; // where a bounce leaves the assassin
    } cases[] = {
        {"front, open floor: pushed the full knock-back", 180, {}, false, Start.z - 1.0f},
        // The wall's face at z 3.5 is 1.5 behind: the body keeps its 1.0 clearance, so only 0.5 of push.
        {"front, wall behind: the push stops short", 180, {{{5, 3}, {4, 1}}}, false, Start.z - 0.5f},
        // A face 0.5 behind, nearer than the clearance: the push turns into a pull towards the guard.
        {"front, wall at its back: pulled forward", 180, {{{5, 4}, {4, 1}}}, false, Start.z + 0.5f},
        {"behind: struck", 0, {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Arena(c.behind);
        EnemyBase* guard = Guard(EnemyType::Shield, {5, 6.9f}, c.guardYaw);
        Begin();
        const int hpBefore = HpOf(guard);
        assassin->DrawAgentPath(guard->GetPosition());
        ASSERT_EQ(assassin->ActorState(), ActorState::Move);
        Frames(1, Step);
        EXPECT_EQ(HpOf(guard) < hpBefore, c.struck);
        if (c.struck) continue;
        EXPECT_EQ(assassin->ActorState(), ActorState::Idle) << "a blocked strike stops the walk";
        ASSERT_NE(guard->sheildShan, nullptr);
        EXPECT_EQ(guard->sheildShan->CurrentState(), "SheildShan");
        Seconds(0.3f);
        EXPECT_NEAR(AssassinZ(), c.endZ, Tolerance);
        EXPECT_NEAR(assassin->GetTransform()->Position().x, Start.x, Tolerance) << "pushed straight away";
    }
}

TEST_F(PlayerControlCombatTest, EveryGuardInReachIsStruckInOneFrameThenThePauseHoldsTheNextStrike) {
    Arena();
    EnemyBase* left = Guard(EnemyType::Normal, {4, 6.2f}, 0);
    EnemyBase* right = Guard(EnemyType::Normal, {6, 6.2f}, 0);
    EnemyBase* far = Guard(EnemyType::Normal, {5, 7.5f}, 0); // 2.5 away: out of reach
    Begin();
    for (EnemyBase* guard : {left, right, far})
        guard->Hp(500);
    const int damage = PlayerInfo::getInstance().AttackDamage();
    const float pause = PlayerInfo::getInstance().AttackInterval();
    ASSERT_GT(damage, 0);
    ASSERT_GT(pause, 0.2f);

    Frames(1, Step);
    EXPECT_EQ(HpOf(left), 500 - damage);
    EXPECT_EQ(HpOf(right), 500 - damage);
    EXPECT_EQ(HpOf(far), 500);
    EXPECT_NEAR(assassin->attackCd, pause - Step, 1e-4f) << "the pause runs from the strike's frame";

    Seconds(pause - 2 * Step);
    EXPECT_EQ(HpOf(left), 500 - damage) << "no strike during the pause";
    // Frame times add up with rounding, so the pause may end a frame late.
    Frames(3, Step);
    EXPECT_EQ(HpOf(left), 500 - 2 * damage) << "the next strike once the pause is over";
    EXPECT_EQ(HpOf(right), 500 - 2 * damage);
}

TEST_F(PlayerControlCombatTest, OnlyAnObstacleBetweenTheTwoSavesAGuardInReach) {
    const struct {
        const char* name;
        std::vector<Wall> walls;
        bool struck;
    } cases[] = {
        {"open floor", {}, true},
        {"an obstacle between", {{{5, 6}, {3, 0.4f}}}, false},
        {"a box of another kind between", {{{5, 6}, {3, 0.4f}, "Untagged"}}, true},
        {"an obstacle beside the line", {{{7, 6}, {1, 0.4f}}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Arena(c.walls);
        EnemyBase* guard = Guard(EnemyType::Normal, {5, 6.8f}, 0);
        Begin();
        guard->Hp(500);
        Frames(1, Step);
        EXPECT_EQ(HpOf(guard) < 500, c.struck);
    }
}

TEST_F(PlayerControlCombatTest, AStrikeThatKillsLeavesTheNextGuardForTheNextScan) {
    Arena();
    EnemyBase* first = Guard(EnemyType::Normal, {4, 6}, 0);
    EnemyBase* second = Guard(EnemyType::Normal, {6, 6}, 0);
    EnemyBase* third = Guard(EnemyType::Normal, {5, 6.5f}, 0);
    Begin();
    first->Hp(1);
    second->Hp(500);
    third->Hp(500);
    Frames(1, Step);
    EXPECT_TRUE(first->IsDie());
    ASSERT_EQ(level->listEnemy.size(), 2u) << "the dead guard leaves the list at once";
    EXPECT_EQ(HpOf(second), 500) << "it moved into the dead guard's place after that place was examined";
    EXPECT_LT(HpOf(third), 500) << "the walk goes on over the shortened list";
}

TEST_F(PlayerControlCombatTest, AGuardsHitFlashesKnocksBackAndTakesTheDamageTruncated) {
    Arena();
    // Out of the assassin's reach, so that only the guard's hits happen here.
    EnemyBase* guard = Guard(EnemyType::Normal, {5, 7.5f}, 180);
    Begin();
    PlayerInfo& profile = PlayerInfo::getInstance();
    RecordingRequests& screens = RecordingRequests::Install();
    ASSERT_NE(assassin->hitAnimator, nullptr) << "the scene gives the assassin its hit flash";

    profile.SetHp(5);
    assassin->OnHit(guard, 2.9f);
    EXPECT_EQ(profile.HP(), 3) << "2.9 counts as 2";
    EXPECT_TRUE(profile.IsCurrLevelHit());
    EXPECT_EQ(screens.Count("ShowHitEffect"), 1);
    Seconds(0.3f);
    EXPECT_NEAR(AssassinZ(), Start.z - assassin->hitBackDis, Tolerance) << "pushed away from the guard";

    std::vector<std::string> flashes{assassin->hitAnimator->CurrentState()};
    assassin->OnHit(guard, 0.5f);
    flashes.push_back(assassin->hitAnimator->CurrentState());
    assassin->OnHit(guard, 0.5f);
    flashes.push_back(assassin->hitAnimator->CurrentState());
    EXPECT_EQ(flashes, (std::vector<std::string>{"BEhit2", "BEhit", "BEhit2"}));
    EXPECT_EQ(profile.HP(), 3) << "a hit below one point costs nothing";
    EXPECT_TRUE(assassin->hitAnimator->IsPlaying()) << "each hit restarts the flash";
}

TEST_F(PlayerControlCombatTest, ALethalHitOpensTheRestartScreenHidesTheBodyAndStopsTheStrikes) {
    Arena();
    EnemyBase* guard = Guard(EnemyType::Normal, {5, 6}, 180);
    Begin();
    guard->Hp(500);
    RecordingRequests& screens = RecordingRequests::Install();
    assassin->OnHit(guard, static_cast<float>(PlayerInfo::getInstance().HP()) + 0.5f);
    EXPECT_TRUE(PlayerInfo::getInstance().IsDie());
    EXPECT_EQ(screens.Count("OpenReStart"), 1);
    ASSERT_NE(assassin->objActor, nullptr);
    EXPECT_FALSE(assassin->objActor->ActiveSelf());
    Seconds(1);
    EXPECT_EQ(HpOf(guard), 500) << "a dead assassin strikes no one";

    assassin->OnGameEnd();
    PlayerInfo::getInstance().StartGame();
    PlayerInfo::getInstance().SetHp(0);
    EXPECT_EQ(screens.Count("OpenReStart"), 1) << "after the attempt's end the assassin no longer answers a death";
}

TEST_F(PlayerControlCombatTest, TheBodyTintRunsFromTheEmptyToTheFullColourWithTheHitPoints) {
    Arena();
    Begin();
    ASSERT_NE(assassin->picActorBody, nullptr);
    assassin->tweenColorBegin = {1, 1, 1, 1};
    assassin->tweenColorEnd = {1, 0.2f, 0, 0.6f};
    PlayerInfo& profile = PlayerInfo::getInstance();
    const int full = profile.MaxHp();
    const struct {
        int hp;
        Color tint;
    } cases[] = {
        {full, {1, 1, 1, 1}},    {full / 2, {1, 0.6f, 0.5f, 0.8f}}, {full / 4, {1, 0.4f, 0.25f, 0.7f}},
        {0, {1, 0.2f, 0, 0.6f}}, {-full, {1, 0.2f, 0, 0.6f}}, // a lethal hit overshoots: the tint stays at
                                                              // the empty colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        profile.StartGame();
        profile.SetHp(c.hp);
        assassin->SetActorColor(false);
        const Color tint = assassin->picActorBody->GetColor();
        EXPECT_NEAR(tint.r, c.tint.r, 1e-5f);
        EXPECT_NEAR(tint.g, c.tint.g, 1e-5f);
        EXPECT_NEAR(tint.b, c.tint.b, 1e-5f);
        EXPECT_NEAR(tint.a, c.tint.a, 1e-5f);
    }
    assassin->SetActorColor(true);
    EXPECT_EQ(assassin->picActorBody->GetColor(), assassin->tweenColorBegin);
}

} // namespace
} // namespace umbra::test
