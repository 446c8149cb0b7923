// The assassin's set-up, its touch picks, its routes over the navigation mesh (clearance, markers, end
// arrow), its walk and its following of a picked guard, on the shipped main scene.
#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/LineRenderer.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/gameplay/CameraFollow.h"
#include "tests/game/gameplay/AssassinFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

// In world units, for positions and directions that are set outright. Distances covered by walking
// get a looser 0.05, since they depend on where a frame's step ends.
constexpr float Tolerance = 1e-3f;

class PlayerControlRouteTest : public AssassinFixture {
protected:
    Vector3 Position() const { return assassin->GetTransform()->Position(); }
    bool RouteLineShown() const { return assassin->AgentLine->GetGameObject()->ActiveSelf(); }
    bool EndArrowShown() { return assassin->EndArrow()->GetGameObject()->ActiveSelf(); }
};

TEST_F(PlayerControlRouteTest, TheMainSceneLoadsCleanlyAndGivesTheAssassinItsParts) {
    // Compared with an empty list instead of testing for emptiness, so that a failure prints the
    // problems themselves.
    EXPECT_EQ(sceneProblems, std::vector<std::string>{});
    ASSERT_NE(assassin->AgentLine, nullptr);
    ASSERT_NE(assassin->hitAnimator, nullptr);
    // Successive hits alternate between these two states, so the scene's animator needs both.
    EXPECT_TRUE(assassin->hitAnimator->HasState("BEhit"));
    EXPECT_TRUE(assassin->hitAnimator->HasState("BEhit2"));
    ASSERT_NE(assassin->ActorInitEffect, nullptr);
    EXPECT_FALSE(assassin->ActorInitEffect->ActiveSelf()) << "shown only when an attempt starts";
    // With equal colours the body's tint could not show how many hit points are left.
    EXPECT_NE(assassin->tweenColorBegin, assassin->tweenColorEnd);
    EXPECT_NE(engine->FindObjectOfType<GameManager>(), nullptr);
    ASSERT_NE(MapControl::Instance(), nullptr);
    EXPECT_EQ(MapControl::Instance()->GetGameObject()->Name(), "Level");
    auto* follow = engine->FindObjectOfType<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->GetGameObject(), Camera::Main()->GetGameObject());

    // The checks above come before the arena and the attempt, so they see the scene as it was
    // loaded.
    Arena();
    Begin();
    EXPECT_TRUE(assassin->ActorInitEffect->ActiveSelf()) << "the start effect plays";
    Seconds(1);
    EXPECT_FALSE(assassin->ActorInitEffect->ActiveSelf()) << "and goes, ready for the next start";
}

TEST_F(PlayerControlRouteTest, EveryAttemptStartsStandingOnTheStartPointFacingForwardInTheFullTint) {
    Arena();
    Begin();
    // The length of the difference covers all three axes in one check.
    EXPECT_NEAR(glm::length(Position() - Start), 0, Tolerance) << "at body height over the start point";
    EXPECT_NEAR(glm::length(assassin->GetTransform()->Forward() - math::Forward), 0, Tolerance);
    EXPECT_EQ(assassin->ActorState(), ActorState::Idle);
    ASSERT_NE(assassin->objActor, nullptr);
    EXPECT_EQ(assassin->objActor->GetTransform()->Parent(), assassin->GetTransform());
    ASSERT_NE(assassin->Animator(), nullptr);
    EXPECT_EQ(assassin->Animator()->CurrentState(), "Idle");
    ASSERT_NE(assassin->picActorBody, nullptr);
    EXPECT_EQ(assassin->picActorBody->GetColor(), assassin->tweenColorBegin);
    EXPECT_FALSE(RouteLineShown());

    assassin->DrawAgentPath({5, 0, 9});
    EXPECT_EQ(assassin->Animator()->CurrentState(), "Run");
    // The flag goes up before the next Init, and the running attempt is ended first, so that Init
    // starts from the same state as it does between real attempts.
    GameManager::Instance()->IsNewUserGuide(true);
    assassin->OnGameEnd();
    assassin->Init();
    EXPECT_FALSE(assassin->GetGameObject()->ActiveSelf()) << "the tutorial plays its own character";
}

TEST_F(PlayerControlRouteTest, EquippingAnotherCharacterSwapsTheModelAndTheSameOneKeepsIt) {
    Arena();
    Begin();
    // Kept only to compare addresses; it is not dereferenced after the swap, when the first model
    // may be gone.
    const GameObject* first = assassin->objActor.Get();
    PlayerInfo::getInstance().OnSkinEquip(1);
    EXPECT_EQ(assassin->objActor.Get(), first) << "the character already worn";
    // Character 2 is unlocked before it is equipped.
    PlayerInfo::getInstance().OnSkinUnLock(2);
    PlayerInfo::getInstance().OnSkinEquip(2);
    ASSERT_NE(assassin->objActor, nullptr);
    EXPECT_NE(assassin->objActor.Get(), first);
    EXPECT_EQ(assassin->selectActorData->DataTemp().ID, 2);
    EXPECT_NE(assassin->objActor->Name().find("Assassin2"), std::string::npos) << assassin->objActor->Name();
    ASSERT_NE(assassin->picActorBody, nullptr);
    // The picture is called "assassin1" even inside the Assassin2 model, so its name cannot show
    // that the reference moved to the new model. The parent check below does.
    EXPECT_EQ(assassin->picActorBody->GetGameObject()->Name(), "assassin1");
    EXPECT_EQ(assassin->picActorBody->GetTransform()->Parent(), assassin->objActor->GetTransform());
}

TEST_F(PlayerControlRouteTest, MarkersLieOneSpacingApartFromEachSegmentsStartAndTheArrowMarksTheEnd) {
    const struct {
        float length;
        std::vector<float> markers; // distances from the start
    } cases[] = {
        {3.5f, {1, 2, 3}},
        {0.4f, {1}}, // one marker, past the segment's end
        {2.0f, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // A fresh start for each length puts the assassin back on the start point, from which the
        // distances are measured.
        Restart();
        Arena();
        Begin();
        // The marker distances in the table are multiples of this spacing, so they hold only while
        // it is 1.
        ASSERT_EQ(assassin->LineSpace, 1.0f);
        const Vector3 end{Start.x, 0, Start.z + c.length};
        assassin->DrawAgentPath(end);
        // Two corners mean one segment, hence a single row of markers counted from the start.
        ASSERT_EQ(assassin->navPath.corners.size(), 2u) << "a straight route";
        // Called directly, with no frame run since the route was planned, so the assassin has not
        // yet walked and the distances are still exact.
        assassin->SetAgentLine();
        ASSERT_EQ(assassin->arrowList.size(), c.markers.size());
        for (size_t i = 0; i < c.markers.size(); ++i) {
            const Transform* marker = assassin->arrowList[i]->GetTransform();
            // Markers and arrow float 0.3 above the ground, although the target was given at
            // height 0.
            const Vector3 expected{Start.x, 0.3f, Start.z + c.markers[i]};
            EXPECT_NEAR(glm::length(marker->Position() - expected), 0, Tolerance) << i;
            // Flat on the floor (its picture's top along the route).
            EXPECT_NEAR(glm::length(marker->Up() - Vector3{0, 0, 1}), 0, Tolerance) << i;
        }
        ASSERT_TRUE(EndArrowShown());
        // The arrow sits on the target itself, whatever the markers do: for the 0.4 route it
        // stands at 0.4 while the only marker lies at 1.
        EXPECT_NEAR(glm::length(assassin->EndArrow()->Position() - Vector3{end.x, 0.3f, end.z}), 0,
                    Tolerance);
        EXPECT_NEAR(glm::length(assassin->EndArrow()->Forward() - math::Forward), 0, Tolerance);
        EXPECT_TRUE(RouteLineShown());
    }
}

TEST_F(PlayerControlRouteTest, TheMarkersAreReturnedAndTakenAgainEveryFrameWithoutPilingUp) {
    Arena();
    Begin();
    assassin->DrawAgentPath({5, 0, 12});
    Frames(1, Step);
    const size_t firstRow = assassin->arrowList.size();
    // The start is at z 5 and the target at z 12, which makes markers at 1 to 7.
    ASSERT_EQ(firstRow, 7u) << "one a unit of the 7 planned in the frame's step";
    Seconds(0.9f);
    // A remainder of 4.3 holds markers at 1, 2, 3 and 4.
    EXPECT_EQ(assassin->arrowList.size(), 4u) << "2.7 units walked, 4.3 left";
    EXPECT_EQ(assassin->lineParent->GetTransform()->ChildCount(), 4) << "the earlier markers went back";
    // Three markers in the pool and four in use make up the first seven. Taking a new row before
    // handing back the old one would push the sum above that.
    EXPECT_EQ(PoolManager::listPool["AgentSprite"].size() + assassin->arrowList.size(), firstRow)
        << "markers come from the pool: none made beyond the first row";
    assassin->OnGameEnd();
    EXPECT_TRUE(assassin->arrowList.empty());
    EXPECT_EQ(assassin->lineParent->GetTransform()->ChildCount(), 0);
    EXPECT_FALSE(EndArrowShown());
    EXPECT_FALSE(RouteLineShown());
}

TEST_F(PlayerControlRouteTest, TheAssassinWalksAtHalfTheProfilesSpeedAndStopsOnTheLastCorner) {
    Arena();
    Begin();
    // The walk uses half of the profile's value, so the expected distance and arrival time are
    // both worked out from this product.
    const float speed = PlayerInfo::getInstance().MoveSpeed() * 0.5f;
    ASSERT_GT(speed, 0);
    assassin->DrawAgentPath({5, 0, 15});
    Seconds(1);
    EXPECT_NEAR(Position().z - Start.z, speed, 0.05f) << "each frame's new leg replaces the last one";
    EXPECT_NEAR(Position().x, Start.x, Tolerance);
    EXPECT_NEAR(Position().y, 0.5f, Tolerance);
    EXPECT_EQ(assassin->ActorState(), ActorState::Move);
    // The route is 10 units long and one second of it is over; the extra 0.1 allows for the last
    // frame. At a speed of 3 that makes about 2.43 seconds more.
    Seconds(10 / speed - 1 + 0.1f);
    EXPECT_EQ(assassin->ActorState(), ActorState::Idle);
    EXPECT_NEAR(Position().z, 15, 0.05f);
    EXPECT_FALSE(RouteLineShown());
    // A leg still running after the arrival would carry the assassin past the target in this time.
    Seconds(0.5f);
    EXPECT_NEAR(Position().z, 15, 0.05f) << "it stays where it arrived";
}

TEST_F(PlayerControlRouteTest, InnerCornersKeepTheClearanceFromTheMeshEdgesAndTheRouteRunsAtBodyHeight) {
    // A wall across the arena from x 0 to 14: the route from the start to (5, 15) bends round its end.
    Arena({{{7, 10}, {14, 1}}});
    Begin();
    // The target is given at height 0, yet the corners are expected at 0.5, the height at which
    // the body moves.
    assassin->DrawAgentPath({5, 0, 15});
    const std::vector<Vector3>& corners = assassin->navPath.corners;
    ASSERT_GE(corners.size(), 4u);
    for (const Vector3& corner : corners)
        EXPECT_FLOAT_EQ(corner.y, 0.5f);
    // Skips the start, the target and the corner before the target: with four corners only index 1
    // is checked. Adding 2 to the index, not subtracting it from the unsigned size, avoids a
    // wrap-around on a short route.
    for (size_t i = 1; i + 2 < corners.size(); ++i) {
        NavMeshHit edge;
        ASSERT_TRUE(NavMesh::FindClosestEdge(corners[i], edge));
        // The clearance is measured to the edge of the mesh, not to the wall's face; the 0.01
        // absorbs rounding.
        EXPECT_GE(edge.distance, assassin->PlayerDis - 0.01f) << "corner " << i;
    }
    NavMeshHit edge;
    // Indexing from the end is valid because at least four corners were asserted above.
    ASSERT_TRUE(NavMesh::FindClosestEdge(corners[corners.size() - 2], edge));
    EXPECT_LT(edge.distance, assassin->PlayerDis) << "the corner before the target is left where it was";
}

TEST_F(PlayerControlRouteTest, ATouchPlansToTheGroundOrToAGuardAndAnObstacleOrNothingChangesNothing) {
    Arena({{{12, 5}, {2, 2}}});
    EnemyBase* guard = Guard(EnemyType::Normal, {15, 12}, 0);
    Begin();
    // Enough hit points to outlast the strikes, since a guard that dies drops out of the level's
    // list.
    guard->Hp(100000);
    // Touches are given as world points, so the camera has to look at the arena before the first
    // one is made.
    LookDownOnArena();
    // The cases share one attempt and their order counts: the two touches that change nothing come
    // while the assassin stands idle, and the guard is picked while it is already walking to the
    // ground target.
    const struct {
        const char* name;
        Vector3 touched;
        bool plans;
        bool picksGuard;
    } cases[] = {
        {"a wall", {12, 1.6f, 5}, false, false},
        {"beyond the ground", {30, 0, 30}, false, false},
        {"the ground", {5, 0, 12}, true, false},
        {"a guard", {15, 1.6f, 12}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // State and target are taken before the finger goes down, because they carry over from the
        // previous case.
        const ActorState before = assassin->ActorState();
        const Vector3 target = assassin->targetPoint;
        Touch(TouchPhase::Began, c.touched);
        // Each phase gets a frame of its own, so that the press is handled before the release
        // arrives.
        Frames(1, Step);
        Touch(TouchPhase::Ended, c.touched);
        Frames(1, Step);
        if (!c.plans) {
            EXPECT_EQ(assassin->ActorState(), before);
            EXPECT_EQ(assassin->targetPoint, target);
            continue;
        }
        EXPECT_EQ(assassin->ActorState(), ActorState::Move);
        EXPECT_EQ(assassin->selectEnemy.Get(), c.picksGuard ? guard : nullptr);
        // Heights are dropped from the comparison: the corners run at 0.5, while the touched
        // points lie at 0 or 1.6.
        EXPECT_NEAR(glm::length(Flat(assassin->navPath.corners.back()) - Flat(c.touched)), 0, 0.1f);
        EXPECT_EQ(EndArrowShown(), !c.picksGuard) << "the arrow marks a ground target only";
    }
}

TEST_F(PlayerControlRouteTest, AHeldFingerOnAGuardFollowsItAndLettingGoKeepsFollowing) {
    Arena();
    EnemyBase* guard = Guard(EnemyType::Normal, {12, 8}, 0);
    Begin();
    guard->Hp(100000);
    LookDownOnArena();
    guard->SetSpeed(2);
    // The guard sets off along z at 2 units a second, so a route planned only once would soon end
    // behind it.
    ASSERT_TRUE(guard->NavMeshAgent()->SetDestination({12, 0, 18}));
    const Vector3 head{0, 1.6f, 0};
    Touch(TouchPhase::Began, guard->GetTransform()->Position() + head);
    auto routeEndsOnTheGuard = [&] {
        const float off = glm::length(Flat(assassin->navPath.corners.back()) - guard->GetPosition());
        // The slack is two frames of the guard's walk at speed 2, plus 0.01: the route may trail
        // the guard by that much, but a route that is not planned again would exceed it within a
        // few frames.
        EXPECT_LT(off, 2 * 2 * Step + 0.01f) << "planned towards where the guard is";
    };
    // The finger rides on the guard as it walks.
    for (int frame = 0; frame < 25; ++frame) {
        Frames(1, Step);
        // Asserted, since the route says nothing about following once the pick is lost.
        ASSERT_EQ(assassin->selectEnemy.Get(), guard);
        routeEndsOnTheGuard();
        // The finger moves after the frame, to where the guard has just arrived, so the next frame
        // reads a touch that is one step old.
        Touch(TouchPhase::Moved, guard->GetTransform()->Position() + head);
    }
    EXPECT_TRUE(assassin->isTouching);
    Touch(TouchPhase::Ended, guard->GetTransform()->Position());
    const float gapBefore = glm::length(guard->GetPosition() - assassin->GetPosition());
    // No touch is sent in this loop, so the route can keep up with the guard only through the
    // remembered pick.
    for (int frame = 0; frame < 50; ++frame) {
        Frames(1, Step);
        routeEndsOnTheGuard();
    }
    EXPECT_FALSE(assassin->isTouching);
    EXPECT_EQ(assassin->ActorState(), ActorState::Move);
    EXPECT_GT(guard->GetPosition().z, 9.5f) << "the guard walked on";
    EXPECT_LT(glm::length(guard->GetPosition() - assassin->GetPosition()), gapBefore - 0.4f)
        << "the assassin, a little faster, closes in";
}

TEST_F(PlayerControlRouteTest, LosingTheFocusLiftsTheFinger) {
    Arena();
    Begin();
    LookDownOnArena();
    Touch(TouchPhase::Began, {5, 0, 12});
    Frames(1, Step);
    ASSERT_TRUE(assassin->isTouching);
    // No release is sent and no frame runs before the check, so the event alone has to lift the
    // finger, and at once.
    EventManager::Call(EventNames::APPLICATION_FOCUS);
    EXPECT_FALSE(assassin->isTouching);
}

} // namespace
} // namespace umbra::test
