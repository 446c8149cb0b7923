// What one attempt leaves for the next on the main scene: the assassin's walk and blade, the guards'
// alarms, turns, timers and subscriptions must all end with the attempt, however often the player gives up.
#include "engine/tween/Tweens.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/PlayerControl.h"
#include "tests/game/gameplay/LevelFlowFixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace umbra::test {
namespace {

const Vector3 Start{5, 0, 2};

class RepeatedAttemptsTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        UseGuards({GuardRow(1, 1, "10")});
        UseLevels({{1, "Level1", "1,2"}, {2, "Yard", "1,3"}, {3, "Yard", "1,3"}});
        // Spawn points far from the start and from each other, so no guard sees the assassin.
        WriteLevel("Yard", OpenLevel("Yard", 20, 20, Start, {{2, 0, 18}, {10, 0, 18}, {18, 0, 18}}));
        StartAtLevel(2);
        Set(GameState::Ready);
        Set(GameState::Gameing);
    }

    /// The restart screen given up: the failed attempt ends and the same level is set up again.
    void GiveUp() { Set(GameState::End); }

    static bool Shown(const Ref<Transform>& icon) { return icon && icon->GetGameObject()->ActiveSelf(); }

    static Vector3 AssassinAt() { return PlayerControl::Instance()->GetTransform()->Position(); }
};

// An attempt ends mid-walk either way: given up on the restart screen, or won by a strike on the way.
struct WalkEnd {
    const char* name;
    bool won;
};

class WalkIntoNextAttemptTest : public RepeatedAttemptsTest, public ::testing::WithParamInterface<WalkEnd> {};

TEST_P(WalkIntoNextAttemptTest, TheNextAttemptStartsStillOnItsStartPoint) {
    PlayerControl::Instance()->DrawAgentPath({5, 0, 17});
    Step(10);
    ASSERT_GT(AssassinAt().z, Start.z + 0.5f) << "walking";
    // As a strike leaves it: waiting for its next blow, the struck guard picked.
    PlayerControl::Instance()->attackCd = 5;
    PlayerControl::Instance()->selectEnemy = Level()->listEnemy.front();

    if (GetParam().won) {
        for (const Ref<EnemyBase>& guard : std::vector(Level()->listEnemy))
            guard->Hp(0);
        Set(GameState::Ready); // the result screen paid
    } else {
        GiveUp();
    }

    ASSERT_EQ(GameManager::Instance()->GameState(), GameState::Ready);
    EXPECT_NEAR(glm::length(math::Flat(AssassinAt()) - Start), 0, 1e-4f) << "placed on the start point";
    Step(60);
    EXPECT_NEAR(glm::length(math::Flat(AssassinAt()) - Start), 0, 1e-4f) << "and stays there in the lobby";
    EXPECT_EQ(Tweens::KillAll(PlayerControl::Instance()->GetTransform()), 0) << "no tween of the old walk";
    EXPECT_EQ(PlayerControl::Instance()->attackCd, 0) << "the first strike of the attempt does not wait";
    EXPECT_FALSE(PlayerControl::Instance()->selectEnemy) << "a guard back from the pool is no one's target";
}

INSTANTIATE_TEST_SUITE_P(Ends, WalkIntoNextAttemptTest,
                         ::testing::Values(WalkEnd{"GivenUp", false}, WalkEnd{"Won", true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(RepeatedAttemptsTest, GuardsPutBackWhileAlarmedComeOutCalmInTheNextLobby) {
    std::vector<Ref<EnemyBase>> guards = Level()->listEnemy;
    ASSERT_EQ(guards.size(), 3u);
    guards[0]->Hp(0);
    ASSERT_TRUE(Shown(guards[1]->Question) && Shown(guards[2]->Question)) << "the two others are alarmed";

    GiveUp();

    ASSERT_EQ(Level()->listEnemy.size(), 3u);
    for (const Ref<EnemyBase>& guard : Level()->listEnemy) {
        EXPECT_FALSE(Shown(guard->Question)) << guard->GetGameObject()->Name();
        EXPECT_FALSE(Shown(guard->Exclamatory)) << guard->GetGameObject()->Name();
        EXPECT_EQ(guard->EnemyState(), EnemyState::Normal) << guard->GetGameObject()->Name();
    }
}

// A guard waiting in the pool is in no attempt: a death heard there must not alarm it either.
TEST_F(RepeatedAttemptsTest, AGuardWaitingInThePoolIsNotAlarmedByADeath) {
    std::vector<Ref<EnemyBase>> guards = Level()->listEnemy;
    Level()->GameEnd();
    ASSERT_FALSE(guards[0]->GetGameObject()->ActiveSelf()) << "in the pool";

    EventManager::Call(EventNames::OnEnterVigilanceState, EventData(Vector3{10, 0, 10}));

    for (const Ref<EnemyBase>& guard : guards) {
        EXPECT_FALSE(Shown(guard->Question)) << guard->GetGameObject()->Name();
        EXPECT_EQ(guard->EnemyState(), EnemyState::Normal) << guard->GetGameObject()->Name();
    }
}

// Guards taken out of the pool for the next attempt must start as fresh copies of their template: the
// level was measured that way, and a turn, a cooldown or a timer of the last attempt would make the same
// level play otherwise in a run than from a fresh profile.
TEST_F(RepeatedAttemptsTest, GuardsFromThePoolStartTheNextAttemptAsFreshOnes) {
    std::vector<Ref<EnemyBase>> guards = Level()->listEnemy;
    ASSERT_EQ(guards.size(), 3u);
    guards[1]->GetTransform()->SetEulerAngles({0, 135, 0});
    guards[2]->OnAttack();
    Step(static_cast<int>(0.6f / FrameTime));
    guards[0]->ChangeBehavior(EnemyBehavior::Rotaiton, RotationDir::Right);
    Step(5);
    ASSERT_GT(Tweens::Count(guards[0]->GetTransform()), 0) << "still turning as the attempt ends";
    ASSERT_GT(guards[2]->AttackCD(), 0) << "its strike's cooldown running";

    GiveUp();

    for (const Ref<EnemyBase>& guard : Level()->listEnemy) {
        const std::string name = guard->GetGameObject()->Name();
        EXPECT_EQ(Tweens::Count(guard->GetTransform()), 0) << name;
        EXPECT_NEAR(glm::length(guard->GetTransform()->Forward() - math::Forward), 0, 1e-5f)
            << name << " faces as its template does";
    }
    Set(GameState::Gameing);
    for (const Ref<EnemyBase>& guard : Level()->listEnemy)
        EXPECT_EQ(guard->AttackCD(), 0) << guard->GetGameObject()->Name() << ": no cooldown of the last strike";
}

TEST_F(RepeatedAttemptsTest, ManyFailedAttemptsLeaveEachGuardSubscribedOnce) {
    const size_t afterOne = EventManager::Count(EventNames::OnEnterVigilanceState);
    ASSERT_EQ(afterOne, 3u) << "the three guards of the first attempt";
    for (int attempt = 0; attempt < 20; ++attempt) {
        GiveUp();
        Set(GameState::Gameing);
    }
    EXPECT_EQ(EventManager::Count(EventNames::OnEnterVigilanceState), afterOne);
    EXPECT_EQ(EventManager::Count(EventNames::OnPlayerDie), afterOne + 1) << "and the assassin once";

    // A death now alarms the others and leaves no handler of the dead one behind.
    std::vector<Ref<EnemyBase>> guards = Level()->listEnemy;
    guards[0]->Hp(0);
    EXPECT_EQ(EventManager::Count(EventNames::OnEnterVigilanceState), afterOne - 1);
    EXPECT_EQ(guards[1]->EnemyState(), EnemyState::Vigilance);
}

} // namespace
} // namespace umbra::test
