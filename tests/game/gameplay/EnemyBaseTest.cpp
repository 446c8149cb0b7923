#include "game/gameplay/EnemyBase.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/frame/AutoDeSpawn.h"
#include "game/frame/EventNames.h"
#include "game/gameplay/SectorDetect.h"
#include "tests/game/gameplay/GuardFixture.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

// Looks only at the first effect in the list and gives null for an empty list, so a test can
// assert that there is one before using it.
GameObject* AttackEffect(const EnemyBase* guard) {
    return guard->objAttackEffect.empty() ? nullptr : guard->objAttackEffect.front().Get();
}

int32_t AssassinHp() {
    return PlayerInfo::getInstance().HP();
}

// A turn runs as a tween on the guard's own transform, so a turn counts as over when no tween is
// left there, whatever the behaviour says by then.
bool Turning(const EnemyBase* guard) {
    return Tweens::Count(guard->GetTransform()) > 0;
}

class EnemyBaseTest : public GuardFixture {};

// Sees the assassin 7.5 ahead: the mark and the alarm colour at once, a 0.1 s freeze on the spot, a chase
// at the row's search speed, a strike 0.3 s into the attack, and no new attack before the cool-down.
TEST_F(EnemyBaseTest, AGuardThatSeesTheAssassinFreezesChasesAndStrikesOnItsCycle) {
    Build();
    EnemyBase* guard = Guard({10, 0, 4}, 0);
    Assassin({10, 0, 11.5f});
    Frames(1, GuardFrame);
    ASSERT_EQ(guard->EnemyState(), EnemyState::Search);
    EXPECT_TRUE(Shown(guard->Exclamatory));
    EXPECT_FALSE(Shown(guard->Question));
    ASSERT_NE(guard->SectorDetect(), nullptr);
    EXPECT_EQ(guard->SectorDetect()->GetGameObject()->GetComponent<MeshRenderer>()->GetMaterial().color,
              guard->SectorDetect()->searchColor);

    EXPECT_EQ(guard->Animator()->CurrentState(), "Idle");
    const Vector3 frozenAt = guard->GetPosition();
    float frozen = 0;
    while (guard->EnemyBehavior() == EnemyBehavior::Idle && frozen < 1) {
        Frames(1, GuardFrame);
        frozen += GuardFrame;
        EXPECT_LT(FlatGap(guard->GetPosition(), frozenAt), 0.01f) << "moved during the freeze";
    }
    EXPECT_NEAR(frozen, 0.1f, 1.5f * GuardFrame);
    ASSERT_EQ(guard->EnemyBehavior(), EnemyBehavior::Move);
    EXPECT_FLOAT_EQ(guard->NavMeshAgent()->speed, 4);
    EXPECT_EQ(guard->Animator()->CurrentState(), "Walk");

    float topSpeed = 0;
    Vector3 last = guard->GetPosition();
    const int32_t fullHp = AssassinHp();
    ASSERT_TRUE(RunUntil(
        [&] {
            topSpeed = std::max(topSpeed, FlatGap(guard->GetPosition(), last) / GuardFrame);
            last = guard->GetPosition();
            return guard->EnemyBehavior() == EnemyBehavior::Attack;
        },
        4));
    EXPECT_NEAR(topSpeed, 4, 0.2f);
    EXPECT_LE(FlatGap(guard->GetPosition(), assassin->GetPosition()), 1.6f);
    EXPECT_EQ(AssassinHp(), fullHp) << "struck before the attack";

    float untilStrike = 0;
    while (AssassinHp() == fullHp && untilStrike < 1) {
        Frames(1, GuardFrame);
        untilStrike += GuardFrame;
    }
    EXPECT_GE(untilStrike, 0.3f);
    EXPECT_LE(untilStrike, 0.3f + 2.5f * GuardFrame);
    EXPECT_EQ(AssassinHp(), fullHp - 25);
    EXPECT_EQ(guard->Animator()->CurrentState(), "Attack");
    ASSERT_NE(AttackEffect(guard), nullptr);
    EXPECT_TRUE(AttackEffect(guard)->ActiveSelf());

    ASSERT_TRUE(RunUntil([&] { return !guard->IsAttacking(); }, 1));
    EXPECT_NEAR(guard->AttackCD(), 1.2f, 1.5f * GuardFrame);
    float coolDown = 0;
    while (!guard->IsAttacking() && coolDown < 3) {
        Frames(1, GuardFrame);
        coolDown += GuardFrame;
    }
    EXPECT_FALSE(AttackEffect(guard)->ActiveSelf()) << "the strike's flash stays on after it played";
    EXPECT_GE(coolDown, 1.2f - GuardFrame) << "attacked again before the cool-down ran out";
    EXPECT_TRUE(guard->IsAttacking()) << "never attacked again";
}

// A guard's marks lie flat with their top away from the camera whichever way it faces, in the frame they
// appear and after it turned again: a "!" lying sideways reads as a red blob on a phone.
TEST_F(EnemyBaseTest, AGuardsMarksReadUprightWhicheverWayItFaces) {
    const struct {
        const char* name;
        EnemyState state;
        // A pointer to member lets one loop check either mark, read as guard->*c.mark.
        Ref<Transform> EnemyBase::*mark;
        Vector3 assassinAt; // the alarm lasts only while the assassin is in sight
    } cases[] = {
        {"alarm", EnemyState::Search, &EnemyBase::Exclamatory, {7, 0, 10}},
        {"suspicion", EnemyState::Vigilance, &EnemyBase::Question, {18, 0, 18}},
    };
    const Quaternion upright = math::Euler({90, 0, 0});
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyBase* guard = Guard({4, 0, 10}, 90);
        Assassin(c.assassinAt);
        guard->ChangeState(c.state);
        const Transform* mark = (guard->*c.mark).Get();
        ASSERT_TRUE(Shown(guard->*c.mark));
        EXPECT_LT(math::Angle(mark->Rotation(), upright), 1.0f) << "as it appears";
        for (float yaw : {90.0f, 110.0f}) {
            guard->GetTransform()->SetEulerAngles({0, yaw, 0});
            Frames(1, GuardFrame);
            ASSERT_TRUE(Shown(guard->*c.mark));
            // Makes sure the guard really faces well away from yaw 0. Close to 0 a mark that
            // simply turned along with its guard would look upright too, and the check below would
            // prove nothing.
            ASSERT_GT(std::abs(Turned(0, Yaw(guard->GetTransform()))), 45.0f);
            EXPECT_LT(math::Angle(mark->Rotation(), upright), 1.0f) << "facing " << yaw;
        }
        guard->OnDespawn();
        Frames(1, GuardFrame);
    }
}

// One frame after the assassin is out of reach, out of the cone or behind an obstacle, the guard is
// Normal and patrolling again; a wall that is no obstacle hides nobody.
TEST_F(EnemyBaseTest, AGuardLosesTheAssassinInTheFrameItCanNoLongerSeeThem) {
    // The guard stands at z = 4 facing +z. The assassin is then 4 ahead with a wall 2 ahead, 9.5
    // ahead, or 4 away but 40 degrees off the guard's facing. The last case repeats the first with
    // another tag, so the tag alone decides whether a wall blocks sight.
    const struct {
        const char* name;
        Vector3 assassinAt;
        const char* wallTag; // a wall between guard and assassin, or none
        bool lost;
    } cases[] = {
        {"behind an obstacle", {10, 0, 8}, "Obs", true},
        {"beyond the search distance", {10, 0, 13.5f}, nullptr, true},
        {"outside the cone",
         {10 + 4 * std::sin(glm::radians(40.0f)), 0, 4 + 4 * std::cos(glm::radians(40.0f))},
         nullptr,
         true},
        {"behind a wall that is no obstacle", {10, 0, 8}, "Untagged", false},
    };
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyBase* guard = Guard({10, 0, 4}, 0);
        // Each case first shows the assassin in plain view 3 ahead, so that the loss is a change
        // from Search and not a guard that never noticed anyone.
        Assassin({10, 0, 7});
        Frames(1, GuardFrame);
        ASSERT_EQ(guard->EnemyState(), EnemyState::Search);
        BoxCollider* wall = c.wallTag ? Obstacle({10, 0, 6}, {3, 1.6f, 0.3f}, c.wallTag) : nullptr;
        Assassin(c.assassinAt);
        Frames(1, GuardFrame);
        EXPECT_EQ(guard->EnemyState(), c.lost ? EnemyState::Normal : EnemyState::Search);
        EXPECT_EQ(Shown(guard->Exclamatory), !c.lost);
        if (c.lost) {
            EXPECT_EQ(guard->EnemyBehavior(), EnemyBehavior::Move);
        }
        // The wall has to go before the next pass: left at z = 6 it would stand between the next
        // guard and the assassin's first position, and that guard would never enter Search.
        if (wall) engine->Destroy(wall->GetGameObject());
        guard->OnDespawn();
        Frames(1, GuardFrame);
    }
}

// From 360 degrees up, sight is a matter of distance alone: 3 behind, 3 behind with a wall at 1.5,
// and 3 to the side are all within the reach of 4, while 8.5 behind is not. The 70 degree case
// covers 35 degrees to either side of straight ahead, so it is the control showing that the same
// spot behind is normally unseen.
TEST_F(EnemyBaseTest, AFullCircleOfSightSeesBehindAndThroughObstaclesWithinItsReach) {
    const struct {
        const char* name;
        float visualAngle;
        Vector3 assassinAt;
        bool wall;
        bool seen;
    } cases[] = {
        {"full circle, behind", 360, {10, 0, 7}, false, true},
        {"full circle, behind an obstacle", 360, {10, 0, 7}, true, true},
        {"more than a full circle, beside", 400, {13, 0, 10}, false, true},
        {"full circle, beyond its reach", 360, {10, 0, 1.5f}, false, false},
        {"a cone, behind", 70, {10, 0, 7}, false, false},
    };
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalModels::Bean::Enemy_Item row = GuardRow();
        row.VisualAngle = c.visualAngle;
        row.VisualDistance = 4;
        EnemyBase* guard = Guard({10, 0, 10}, 0, row);
        BoxCollider* wall = c.wall ? Obstacle({10, 0, 8.5f}, {3, 1.6f, 0.3f}) : nullptr;
        Assassin(c.assassinAt);
        Frames(1, GuardFrame);
        EXPECT_EQ(guard->EnemyState() == EnemyState::Search, c.seen);
        if (wall) engine->Destroy(wall->GetGameObject());
        guard->OnDespawn();
        Frames(1, GuardFrame);
    }
}

// The cone the built-in player keeps out of is the one the guard looks with: its row's angle, the reach
// of its present state, from where it stands the way it faces.
TEST_F(EnemyBaseTest, ItsSightIsTheRowsAngleAndThePresentStatesReach) {
    LocalModels::Bean::Enemy_Item row = GuardRow();
    row.VisualAngle = 70;
    row.VisualDistance = 5;
    row.VisualDistance1 = 6.5f;
    row.VisualDistance2 = 7;
    Build();
    EnemyBase* guard = Guard({10, 0, 4}, 90, row);
    const struct {
        const char* name;
        EnemyState state;
        float reach;
    } cases[] = {
        {"patrolling", EnemyState::Normal, 5},
        {"alarmed", EnemyState::Vigilance, 6.5f},
        {"chasing", EnemyState::Search, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guard->ChangeState(c.state);
        const GuardSight sight = guard->Sight();
        EXPECT_EQ(sight.reach, c.reach);
        EXPECT_EQ(sight.angle, 70);
        EXPECT_LT(glm::length(sight.position - Vector3{10, 0, 4}), 1e-5f);
        EXPECT_LT(glm::length(sight.forward - Vector3{1, 0, 0}), 1e-5f);
    }

    auto* waiting = PoolManager::Spawn<EnemyBase>("Enemy1", GameConfig::EnemyPath, {4, 0, 4});
    EXPECT_EQ(waiting->Sight().reach, 0) << "without a row";
    EXPECT_FALSE(InSightCone(waiting->Sight(), {4, 0, 4}));
    waiting->EnemyData(std::make_shared<EnemyDataItem>(std::make_shared<LocalModels::Bean::Enemy_Item>(row)));
    EXPECT_EQ(waiting->Sight().reach, 5) << "with a row, before set-up";
}

// A kill makes every other guard walk to the body with the question mark, and each is Normal again as it
// gets there, even with the others crowding the same spot.
TEST_F(EnemyBaseTest, EveryOtherGuardWalksToTheBodyAndIsNormalOnArrival) {
    Obstacle({6, 0, 7}, {6, 1.6f, 0.5f});
    Build();
    Assassin({1, 0, 19});
    LocalModels::Bean::Enemy_Item row = GuardRow();
    row.VisualDistance = row.VisualDistance1 = row.VisualDistance2 = 3;
    std::vector<EnemyBase*> guards = {Guard({3, 0, 3}, 90, row), Guard({17, 0, 3}, 270, row),
                                      Guard({10, 0, 17}, 180, row)};
    EnemyBase* victim = Guard({10, 0, 10}, 0, row);
    Run(0.5f);
    const Vector3 body = victim->GetTransform()->Position();
    victim->OnHit(1000);
    for (EnemyBase* guard : guards) {
        EXPECT_EQ(guard->EnemyState(), EnemyState::Vigilance);
        EXPECT_TRUE(Shown(guard->Question));
        EXPECT_EQ(guard->EnemyBehavior(), EnemyBehavior::Move);
        EXPECT_FLOAT_EQ(guard->NavMeshAgent()->speed, 3);
        EXPECT_EQ(guard->SectorDetect()->GetGameObject()->GetComponent<MeshRenderer>()->GetMaterial().color,
                  guard->SectorDetect()->normalColor);
    }
    std::vector<Vector3> arrivedAt(guards.size());
    std::vector<bool> arrived(guards.size(), false);
    for (float t = 0; t < 10; t += GuardFrame) {
        Frames(1, GuardFrame);
        for (size_t i = 0; i < guards.size(); ++i)
            if (!arrived[i] && guards[i]->EnemyState() == EnemyState::Normal) {
                arrived[i] = true;
                arrivedAt[i] = guards[i]->GetPosition();
                EXPECT_FALSE(Shown(guards[i]->Question));
            }
    }
    for (size_t i = 0; i < guards.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(arrived[i]);
        EXPECT_LT(FlatGap(arrivedAt[i], body), 4 * 0.4f * 1.1f) << "beside the body";
    }
}

TEST_F(EnemyBaseTest, AGoldGuardNeverSeesNorStrikesYetPatrolsAndBecomesVigilant) {
    Build();
    EnemyBase* gold = Guard({10, 0, 4}, 0, GuardRow(3));
    EXPECT_EQ(gold->SectorDetect(), nullptr);
    Assassin({10, 0, 5.2f});
    const Vector3 start = gold->GetPosition();
    Run(1);
    EXPECT_EQ(gold->EnemyState(), EnemyState::Normal);
    EXPECT_FALSE(Shown(gold->Exclamatory));
    EXPECT_FALSE(gold->CheckPlayerIsRange(360, 100));
    EXPECT_GT(FlatGap(gold->GetPosition(), start) + std::abs(Turned(0, Yaw(gold->GetTransform()))), 0.1f)
        << "neither walked nor turned";

    gold->ChangeState(EnemyState::Search);
    EXPECT_EQ(gold->EnemyState(), EnemyState::Normal);
    const EnemyBehavior before = gold->EnemyBehavior();
    gold->ChangeBehavior(EnemyBehavior::Attack);
    EXPECT_EQ(gold->EnemyBehavior(), before);
    EXPECT_FALSE(gold->IsAttacking());

    EventManager::Call(EventNames::OnEnterVigilanceState, EventData(glm::vec3(10, 0, 15)));
    EXPECT_EQ(gold->EnemyState(), EnemyState::Vigilance);
    EXPECT_TRUE(Shown(gold->Question));
}

// The probe finds the obstacle's surface straight ahead: nearer than 1 there is no patrol leg and the
// guard turns where it stands; farther, it walks up to the obstacle and then turns.
TEST_F(EnemyBaseTest, APatrollingGuardWalksToTheObstacleAheadOrTurnsAtOnceWhenItIsNear) {
    const struct {
        float lane; // each case has its own stretch of the level
        float ahead;
        bool walks;
    } cases[] = {{4, 0.8f, false}, {15, 6, true}};
    // The obstacle is 0.5 deep, so its centre lies 0.25 behind the wanted surface: for 6 ahead the
    // centre is at z = 10.25 and the near face at z = 10, the point the probe must return. The
    // lanes at x = 4 and x = 15 are far enough apart for the obstacles, each 4 wide, not to
    // overlap.
    for (const auto& c : cases)
        Obstacle({c.lane, 0, 4 + c.ahead + 0.25f}, {4, 1.6f, 0.5f});
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ahead);
        EnemyBase* guard = Guard({c.lane, 0, 4}, 0);
        Vector3 point;
        EXPECT_EQ(guard->CheckMove(point), c.walks);
        if (c.walks) {
            EXPECT_NEAR(point.z, 4 + c.ahead, 0.01f);
        }
        const Vector3 start = guard->GetPosition();
        float yawBefore = Yaw(guard->GetTransform());
        ASSERT_TRUE(RunUntil(
            [&] {
                if (Turning(guard)) return true;
                // Keeps the heading of the last frame without a turn. The walk itself may steer
                // the guard a little, so the angle turned must be measured from here and not from
                // the spawn heading.
                yawBefore = Yaw(guard->GetTransform());
                return false;
            },
            6));
        const float walked = FlatGap(guard->GetPosition(), start);
        if (c.walks) {
            // The guard stops somewhat short of the surface, so with 6 ahead any walk longer than
            // 5.2 counts as having gone up to it.
            EXPECT_GT(walked, c.ahead - 0.8f) << "turned before the obstacle";
            EXPECT_EQ(guard->EnemyBehavior(), EnemyBehavior::Rotaiton);
        } else {
            EXPECT_LT(walked, 0.05f);
            EXPECT_EQ(guard->EnemyBehavior(), EnemyBehavior::Move) << "a failed probe keeps the behaviour";
        }
        float turning = 0;
        while (Turning(guard) && turning < 1) {
            Frames(1, GuardFrame);
            turning += GuardFrame;
        }
        EXPECT_NEAR(turning, 0.5f, 1.5f * GuardFrame);
        const float turned = Turned(yawBefore, Yaw(guard->GetTransform()));
        // The patrol picks its own direction, so a quarter turn to either side or a half turn is
        // accepted and the sign is dropped.
        EXPECT_TRUE(std::abs(std::abs(turned) - 90) < 0.5f || std::abs(std::abs(turned) - 180) < 0.5f)
            << turned;
        guard->OnDespawn();
    }
}

TEST_F(EnemyBaseTest, TurnsGoAQuarterLeftOrRightOrAboutInHalfASecond) {
    Build();
    const struct {
        RotationDir dir;
        float by;
    } cases[] = {{RotationDir::Left, -90}, {RotationDir::Right, 90}, {RotationDir::Backword, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        // Starting at 30 degrees instead of 0 shows that the turns are relative to the current
        // heading: left should end at -60, right at 120 and about at 210.
        EnemyBase* guard = Guard({10, 0, 10}, 30);
        guard->ChangeBehavior(EnemyBehavior::Rotaiton, c.dir);
        Run(0.4f);
        EXPECT_EQ(guard->EnemyBehavior(), EnemyBehavior::Rotaiton);
        // At 0.4 s of 0.5 s the turn must still be more than a degree short, which catches one
        // that snaps to its end or runs too fast.
        EXPECT_LT(std::abs(Turned(30, Yaw(guard->GetTransform()))), std::abs(c.by) - 1) << "done early";
        // Read as the turn ends, before the walk that follows steers the guard.
        ASSERT_TRUE(RunUntil([guard] { return !Turning(guard); }, 0.1f + 1.5f * GuardFrame));
        EXPECT_NEAR(std::abs(Turned(30, Yaw(guard->GetTransform()))), std::abs(c.by), 0.5f);
        // A half turn ends at the same heading whichever way round it went, so its sign says
        // nothing and only the size is checked.
        if (c.by != 180) {
            EXPECT_NEAR(Turned(30, Yaw(guard->GetTransform())), c.by, 0.5f);
        }
        EXPECT_EQ(guard->EnemyBehavior(), EnemyBehavior::Move) << "walks on after the turn";
        guard->OnDespawn();
    }
    // An unspecified direction draws each of the three.
    EnemyBase* guard = Guard({10, 0, 10}, 0);
    std::set<int> seen;
    for (int i = 0; i < 30; ++i) {
        const float from = Yaw(guard->GetTransform());
        guard->ChangeBehavior(EnemyBehavior::Rotaiton, RotationDir::NotSpecified);
        // Ends the turn at once so that 30 draws need no frames. The heading read next must be the
        // final one, so the tween has to be completed here and not merely dropped. If the three
        // directions are equally likely, the chance of missing one in 30 draws is about 3 x
        // (2/3)^30, or under 2 in 100,000.
        Tweens::KillAll(guard->GetTransform(), true);
        seen.insert(static_cast<int>(std::lround(Turned(from, Yaw(guard->GetTransform())))));
    }
    EXPECT_EQ(seen, (std::set<int>{-90, 90, 180}));
}

TEST_F(EnemyBaseTest, AGuardKilledDuringItsAttackNeverStrikes) {
    Build();
    EnemyBase* guard = Guard({10, 0, 4}, 0);
    Guard({3, 0, 17}, 0); // the level goes on after this death
    Assassin({10, 0, 5.2f});
    ASSERT_TRUE(RunUntil([&] { return guard->IsAttacking(); }, 1));
    const int32_t fullHp = AssassinHp();
    Run(0.15f);
    guard->OnHit(1000);
    ASSERT_TRUE(guard->IsDie());
    Run(1);
    EXPECT_EQ(AssassinHp(), fullHp);
    EXPECT_FALSE(guard->IsAttacking());
    EXPECT_FALSE(AttackEffect(guard)->ActiveSelf());
}

// A strike that kills the assassin ends the attack with a turn; the guard then sees nobody and stands
// down to patrol.
TEST_F(EnemyBaseTest, AGuardWhoseStrikeKillsTheAssassinTurnsWhenTheAttackEnds) {
    Build();
    EnemyBase* guard = Guard({10, 0, 4}, 0);
    Assassin({10, 0, 5.2f});
    PlayerInfo::getInstance().SetHp(10);
    ASSERT_TRUE(RunUntil([&] { return PlayerInfo::getInstance().IsDie(); }, 1));
    EXPECT_TRUE(guard->IsAttacking());
    ASSERT_TRUE(RunUntil([&] { return !guard->IsAttacking(); }, 0.5f));
    EXPECT_EQ(guard->EnemyBehavior(), EnemyBehavior::Rotaiton);
    EXPECT_TRUE(Turning(guard));
    Frames(1, GuardFrame);
    EXPECT_EQ(guard->EnemyState(), EnemyState::Normal) << "still searching for a dead assassin";
}

// Death: the mission, the sector back to the pool, the effect over the body, the level told, then the
// two announcements; the dead guard no longer hears them, and a second strike changes nothing.
TEST_F(EnemyBaseTest, ADyingGuardCountsItsKillReturnsItsSectorAndAnnouncesItsDeath) {
    Build();
    EnemyBase* guard = Guard({10, 0, 4}, 0);
    Guard({3, 0, 17}, 0);
    Run(0.2f);
    auto killsHeld = [] {
        for (const auto& [id, progress] : PlayerInfo::getInstance().DicTaskID())
            if (id == 1) return progress;
        return -1;
    };
    const int killsBefore = killsHeld();
    GameObject* sector = guard->SectorDetect()->GetGameObject();
    EventRecorder vigilance(EventNames::OnEnterVigilanceState), died(EventNames::OnEnemyDie);
    const Vector3 body = guard->GetTransform()->Position();

    guard->OnHit(20);
    EXPECT_FALSE(guard->IsDie());
    EXPECT_EQ(guard->Hp(), 30);
    guard->OnHit(30);
    ASSERT_TRUE(guard->IsDie());
    EXPECT_EQ(guard->Hp(), 0);
    guard->OnHit(30);

    if (killsBefore >= 0) {
        EXPECT_EQ(killsHeld(), killsBefore + 1);
    }
    EXPECT_EQ(guard->SectorDetect(), nullptr);
    EXPECT_FALSE(sector->ActiveSelf());
    EXPECT_FALSE(guard->NavMeshAgent()->Enabled());
    ASSERT_EQ(vigilance.calls.size(), 1u);
    EXPECT_EQ(vigilance.calls[0].As<glm::vec3>(), body);
    EXPECT_EQ(died.calls.size(), 1u);
    EXPECT_EQ(guard->EnemyState(), EnemyState::Normal) << "heard its own death";

    bool effectOverTheBody = false;
    for (auto* effect : engine->FindObjectsOfType<AutoDeSpawn>())
        effectOverTheBody |=
            effect->GetGameObject()->Name().find("EnemyDie_01") != std::string::npos &&
            glm::length(effect->GetTransform()->Position() - (body + Vector3{0, 2, 0})) < 1e-4f;
    EXPECT_TRUE(effectOverTheBody);

    // A pooled guard's turns and idles end with its life: nothing keeps turning it where it lies.
    Run(2);
    EXPECT_EQ(Tweens::Count(guard->GetTransform()), 0);
}

TEST_F(EnemyBaseTest, ARowWithoutHitPointsIsReportedAndItsGuardFallsToOneStrike) {
    Build();
    Guard({3, 0, 17}, 0);
    for (int32_t hp : {0, -5}) {
        SCOPED_TRACE(hp);
        LocalModels::Bean::Enemy_Item row = GuardRow();
        row.Hp = hp;
        ExpectLoggedError reported("has Hp");
        EnemyBase* guard = Guard({10, 0, 4}, 0, row);
        EXPECT_EQ(reported.Count(), 1);
        EXPECT_FALSE(guard->IsDie());
        EXPECT_EQ(guard->Hp(), 1);
        guard->OnHit(1);
        EXPECT_TRUE(guard->IsDie());
    }
}

// The check fires once its cool-down has run, only while the guard is Normal and walking; with nothing
// to pick from, the guard keeps patrolling and nothing is logged. The three guards walk side by side from
// one set-up, as a guard's timer runs on from one attempt to the next.
TEST_F(EnemyBaseTest, RandomBehavioursArePickedFromTheListOnTheirCoolDown) {
    const struct {
        const char* name;
        float lane;
        std::vector<EnemyBase::RandomBehavior> list;
        EnemyBehavior after;
    } cases[] = {
        {"nothing to pick", 4, {}, EnemyBehavior::Move},
        {"a turn", 10, {{EnemyBehavior::Rotaiton, 0, 0}}, EnemyBehavior::Rotaiton},
        {"a pause", 16, {{EnemyBehavior::Idle, 1, 1}}, EnemyBehavior::Idle},
    };
    Build();
    std::vector<EnemyBase*> guards;
    for (const auto& c : cases) {
        guards.push_back(Guard({c.lane, 0, 2}, 0));
        guards.back()->listRandomBehaviors = c.list;
    }
    log::Capture log;
    Run(2.9f);
    for (EnemyBase* guard : guards)
        EXPECT_EQ(guard->EnemyBehavior(), EnemyBehavior::Move);
    Run(0.2f);
    for (size_t i = 0; i < guards.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(guards[i]->EnemyBehavior(), cases[i].after);
        EXPECT_EQ(guards[i]->SelectRandomBehavior().has_value(), !cases[i].list.empty());
    }
    EnemyBase* pausing = guards[2];
    Run(1.1f);
    EXPECT_EQ(pausing->EnemyBehavior(), EnemyBehavior::Move);
    EXPECT_FALSE(pausing->SelectRandomBehavior().has_value()) << "cleared when the pause ends";
    EXPECT_TRUE(log.Lines().empty());
}

// A pause or a turn that was under way when another guard died ends with a move that names no point:
// the vigilant guard walks on to the body, not to the level's origin.
TEST_F(EnemyBaseTest, AGuardPausingOrTurningWhenAnotherDiesStillWalksToTheBody) {
    const std::pair<const char*, std::function<void(EnemyBase*)>> interruptions[] = {
        {"pausing", [](EnemyBase* guard) { guard->ChangeBehavior(EnemyBehavior::Idle, 0.5f, 0.5f); }},
        {"turning",
         [](EnemyBase* guard) { guard->ChangeBehavior(EnemyBehavior::Rotaiton, RotationDir::Left); }},
    };
    Build();
    Assassin({1, 0, 19});
    LocalModels::Bean::Enemy_Item row = GuardRow();
    row.VisualDistance = row.VisualDistance1 = row.VisualDistance2 = 1;
    for (const auto& [name, interrupt] : interruptions) {
        SCOPED_TRACE(name);
        EnemyBase* guard = Guard({15, 0, 5}, 90, row);
        EnemyBase* victim = Guard({15, 0, 15}, 0, row);
        Run(0.2f);
        interrupt(guard);
        // The pause and the turn each take 0.5 s, so after 0.1 s both are still under way when the
        // other guard dies, and they end while the guard is already vigilant.
        Run(0.1f);
        const Vector3 body = victim->GetTransform()->Position();
        victim->OnHit(1000);
        // The body is about 10 away, a little over 3 s at the vigilant speed of 3, so 8 s covers
        // the interrupted half second too. The distance check is what tells the body from the
        // origin, which lies some 21 from it.
        ASSERT_TRUE(RunUntil([&] { return guard->EnemyState() == EnemyState::Normal; }, 8.0f));
        EXPECT_LT(FlatGap(guard->GetPosition(), body), 0.5f) << "arrived at the body";
        guard->OnDespawn();
    }
}

} // namespace
} // namespace umbra::test
