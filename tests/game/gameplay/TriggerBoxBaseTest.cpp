/*
 * Walks guards northwards through a trigger volume and checks how reaching it changes their
 * behaviour or state. The table test shares one scene: each case configures a fresh box, sends a
 * new guard towards it, runs its own check and is cleared away before the next. A box set to
 * ChangeBehavior hands on a behaviour with its pause or turn settings, one set to ChangeState
 * hands on a state. A second test sends through a tagged object without a guard behaviour and a
 * guard without the tag, and neither may react.
 */
#include "game/gameplay/TriggerBoxBase.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "tests/game/gameplay/GuardFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace umbra::test {
namespace {

class TriggerBoxBaseTest : public GuardFixture {
protected:
    /// A box across the guard's walk, 4 wide and 1 deep, centred on (10, 0, 8).
    TriggerBoxBase* Box(TriggerBoxType type) {
        GameObject* object = Placed("TriggerBox", {10, 0, 8});
        auto* volume = object->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        // With a depth of 1 around z 8 the box reaches from z 7.5 to 8.5. The checks below rely on
        // that: z under 8 is still its near half, z above 9 is past it.
        volume->size = {4, 2, 1};
        auto* box = object->AddComponent<TriggerBoxBase>();
        box->TriggerBoxType = type;
        return box;
    }
};

// Guards walk from (10, 0, 3) northwards through the box; each case says what the box must have done.
TEST_F(TriggerBoxBaseTest, AGuardWalkingIntoABoxIsToldWhatTheBoxSays) {
    struct Case {
        const char* name;
        std::function<void(TriggerBoxBase&)> configure;
        int32_t guardType;
        std::function<void(EnemyBase*)> check;
    };
    // Waits until the guard shows the expected change, then requires it to be short of the box's
    // middle, so a reaction that comes only on leaving fails. The cases capture this lambda by
    // reference, so it must be declared before them and outlive them.
    auto entered = [this](EnemyBase* guard, std::function<bool()> what) {
        EXPECT_TRUE(RunUntil(what, 4)) << "reached z " << guard->GetPosition().z;
        EXPECT_LT(guard->GetPosition().z, 8) << "told after leaving the box";
    };
    const Case cases[] = {
        {"a pause of one to two seconds",
         [](TriggerBoxBase& b) {
             b.EnemyBehavior = EnemyBehavior::Idle;
             b.IdleDurationMin = 1;
             b.IdleDurationMax = 2;
         },
         1,
         [&](EnemyBase* guard) {
             entered(guard, [guard] { return guard->EnemyBehavior() == EnemyBehavior::Idle; });
             const Vector3 stoodAt = guard->GetPosition();
             float stood = 0;
             // Measures the pause frame by frame. The cap of 3 ends the loop for a guard that
             // never walks on, which then fails the upper bound. That bound is the 2 second
             // maximum plus two frames of slack.
             while (guard->EnemyBehavior() == EnemyBehavior::Idle && stood < 3) {
                 Run(GuardFrame);
                 stood += GuardFrame;
             }
             EXPECT_GE(stood, 1);
             EXPECT_LE(stood, 2 + 2 * GuardFrame);
             EXPECT_LT(FlatGap(guard->GetPosition(), stoodAt), 0.25f) << "walked on during the pause";
         }},
        {"a quarter turn right",
         [](TriggerBoxBase& b) {
             b.EnemyBehavior = EnemyBehavior::Rotaiton;
             b.RotationDir = RotationDir::Right;
         },
         1,
         [&](EnemyBase* guard) {
             entered(guard, [guard] { return guard->EnemyBehavior() == EnemyBehavior::Rotaiton; });
             // Half a second is allowed for the turn, with two frames of slack. The guard was
             // placed with yaw 0, so the angle turned from 0 is the whole quarter turn.
             Run(0.5f + 2 * GuardFrame);
             EXPECT_NEAR(Turned(0, Yaw(guard->GetTransform())), 90, 0.5f);
         }},
        {"an attack is no behaviour a box gives",
         [](TriggerBoxBase& b) { b.EnemyBehavior = EnemyBehavior::Attack; }, 1,
         [this](EnemyBase* guard) {
             RunUntil([guard] { return guard->GetPosition().z > 9; }, 4);
             EXPECT_EQ(guard->EnemyBehavior(), EnemyBehavior::Move);
             EXPECT_FALSE(guard->IsAttacking());
         }},
        {"vigilance",
         [](TriggerBoxBase& b) {
             b.TriggerBoxType = TriggerBoxType::ChangeState;
             b.EnemyState = EnemyState::Vigilance;
         },
         1,
         [&](EnemyBase* guard) {
             entered(guard, [guard] { return guard->EnemyState() == EnemyState::Vigilance; });
             EXPECT_TRUE(Shown(guard->Question));
             EXPECT_FLOAT_EQ(guard->NavMeshAgent()->speed, 3);
         }},
        // Too far for a Normal guard's sight, near enough for a searching one's: the box sets it chasing.
        {"search",
         [](TriggerBoxBase& b) {
             b.TriggerBoxType = TriggerBoxType::ChangeState;
             b.EnemyState = EnemyState::Search;
         },
         1,
         [&](EnemyBase* guard) {
             entered(guard, [guard] { return guard->EnemyState() == EnemyState::Search; });
             EXPECT_TRUE(Shown(guard->Exclamatory));
             Run(0.5f);
             EXPECT_EQ(guard->EnemyState(), EnemyState::Search);
             EXPECT_EQ(guard->EnemyBehavior(), EnemyBehavior::Move);
         }},
        {"search, to a gold guard",
         [](TriggerBoxBase& b) {
             b.TriggerBoxType = TriggerBoxType::ChangeState;
             b.EnemyState = EnemyState::Search;
         },
         3,
         [this](EnemyBase* guard) {
             // Waiting until the guard is past the box shows that the order was refused and not
             // just late.
             EXPECT_TRUE(RunUntil([guard] { return guard->GetPosition().z > 9; }, 4));
             EXPECT_EQ(guard->EnemyState(), EnemyState::Normal);
         }},
    };
    Build();
    Assassin({10, 0, 14});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state cases overwrite this type in configure, which has to run before the guard
        // reaches the box.
        TriggerBoxBase* box = Box(TriggerBoxType::ChangeBehavior);
        c.configure(*box);
        LocalModels::Bean::Enemy_Item row = GuardRow(c.guardType);
        // Keeps the assassin at z 14 out of a Normal guard's sight for the whole walk: even at z 9
        // the gap is still 5. A changed state therefore comes from the box.
        row.VisualDistance = row.VisualDistance1 = 3;
        EnemyBase* guard = Guard({10, 0, 3}, 0, row);
        c.check(guard);
        // The next case puts its box on the same spot, so this one must be gone first, or that
        // guard would meet two.
        engine->Destroy(box->GetGameObject());
        guard->OnDespawn();
        Frames(1, GuardFrame);
    }
}

// Only a collider tagged "Enemy" on an object with a guard behaviour is told anything.
TEST_F(TriggerBoxBaseTest, AnythingButAGuardPassesThroughUnnoticed) {
    Build();
    TriggerBoxBase* box = Box(TriggerBoxType::ChangeState);
    box->EnemyState = EnemyState::Vigilance;

    GameObject* stranger = Placed("Stranger", {10, 0, 5}, 0, "Enemy");
    stranger->AddComponent<CapsuleCollider>()->radius = 0.4f;
    log::Capture log;
    Tweens::Move(stranger->GetTransform(), {10, 0, 11}, 1);
    // Runs longer than the one second move from z 5 to 11, so the log covers the whole crossing.
    Run(1.2f);
    EXPECT_TRUE(log.Lines().empty());

    EnemyBase* guard = Guard({10, 0, 3}, 0);
    // The opposite half of the rule: a real guard behaviour, but the wrong tag, set before the
    // guard has walked to the box.
    guard->GetGameObject()->SetTag("Untagged");
    Physics::SyncTransforms();
    EXPECT_TRUE(RunUntil([guard] { return guard->GetPosition().z > 9; }, 5));
    EXPECT_EQ(guard->EnemyState(), EnemyState::Normal);
}

} // namespace
} // namespace umbra::test
