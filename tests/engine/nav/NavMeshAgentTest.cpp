/*
 * Drives a navigation agent through a simulated engine and judges it by where its object's
 * transform ends up. A test spawns an agent on a loaded level, gives it a command such as a
 * destination, a stop or a warp, runs fixed frames and then compares position, velocity and route
 * state with numbers worked out by hand. Some effects must show at once after the call and others
 * only after a tick, so the place of the ticks between the calls is part of what is tested.
 */
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/engine/nav/NavTestLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

namespace umbra {
namespace {

using test::DistanceToRect;
using test::Radius;

// At 0.02 s a frame, 50 ticks make a second. The bare tick counts below rest on this: 25 ticks are
// half a second, so changing the step changes the times that the expected angles and positions
// were worked out for.
constexpr float Frame = 0.02f;

// The wall level is loaded before each test's body. A test that needs other ground calls Load
// again, which must happen before it spawns agents unless the change of mesh is itself under test.
class NavMeshAgentTest : public test::NavLevel {
protected:
    void SetUp() override { Load(test::WallLevel()); }

    // The position is set before the component is added because the agent looks for its place on
    // the mesh while it is being added. The other way round it would join at the object's starting
    // position instead of the requested one.
    NavMeshAgent* Spawn(Vector3 at, const char* name = "Guard") {
        GameObject* object = engine.CreateGameObject(name);
        object->GetTransform()->SetPosition(at);
        return object->AddComponent<NavMeshAgent>();
    }
    static Vector3 Where(const NavMeshAgent* agent) { return agent->GetTransform()->Position(); }

    /// Runs frames until the agent has no route left or the time is up; returns the frames run.
    int WalkUntilArrived(NavMeshAgent* agent, float seconds, const std::function<void()>& eachFrame = {}) {
        // Running out of time is told from arriving by the count: 10 seconds gives 500 frames, and
        // 500 * 0.02 = 10 fails a strict "less than 10" check.
        int frames = 0;
        for (; frames < seconds / Frame; ++frames) {
            engine.Tick(Frame);
            // Called before the arrival check, so the callback also sees the frame on which the
            // agent arrives.
            if (eachFrame) eachFrame();
            // A freshly sent agent may still be waiting for its route, so a missing route alone
            // does not mean arrival; the pending flag has to be clear too.
            if (!agent->HasPath() && !agent->PathPending()) break;
        }
        return frames;
    }
};

TEST_F(NavMeshAgentTest, WalksRoundTheWallAndStopsOnItsDestination) {
    NavMeshAgent* agent = Spawn({-3, 0, 0.4f});
    const Vector3 target{3, 0, 0.4f};
    ASSERT_TRUE(agent->SetDestination(target));
    // The request is accepted before a route exists: until a tick runs, the agent reports the
    // route as pending while already giving the new destination.
    EXPECT_TRUE(agent->PathPending());
    EXPECT_TRUE(math::Approximately(agent->Destination(), target));

    float closestToWall = 100;
    int frames = WalkUntilArrived(agent, 10, [&] {
        // The wall is 0.5 by 6 about the origin, given here by its half extents. The distance runs
        // from the agent's centre, so a body that just touches the wall measures Radius.
        closestToWall = std::min(closestToWall, DistanceToRect(Where(agent), {0, 0}, {0.25f, 3}));
        EXPECT_EQ(Where(agent).y, 0.0f);
    });
    EXPECT_LT(frames * Frame, 10.0f) << "never arrived";
    EXPECT_LE(glm::length(math::Flat(Where(agent) - target)), 0.05f);
    EXPECT_NEAR(agent->RemainingDistance(), 0.0f, 0.05f);
    EXPECT_GT(closestToWall, Radius - 0.06f);
    // The shortest way is about 9.5 long; at 3.5 per second with braking it takes under 3.5 s.
    EXPECT_LT(frames * Frame, 3.5f);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(glm::length(agent->Velocity()), 1e-4f);

    // It stays put once there, and turned to face its last leg (down and to the right of the wall).
    Vector3 rest = Where(agent);
    engine.Tick(Frame);
    EXPECT_TRUE(math::Approximately(Where(agent), rest));
    Vector3 forward = agent->GetTransform()->Forward();
    EXPECT_GT(forward.x, 0.5f);
}

// Sent from x = -8 to x = 0 with a stopping distance of 1.5, the agent should halt near x = -1.5.
// Its route is dropped there, so having no route does not by itself mean standing on the
// destination.
TEST_F(NavMeshAgentTest, StopsStoppingDistanceShortOfTheDestination) {
    NavMeshAgent* agent = Spawn({-8, 0, 6});
    agent->stoppingDistance = 1.5f;
    ASSERT_TRUE(agent->SetDestination({0, 0, 6}));
    WalkUntilArrived(agent, 5);
    float left = glm::length(math::Flat(Where(agent) - Vector3{0, 0, 6}));
    EXPECT_NEAR(left, 1.5f, 0.05f);
    EXPECT_LE(agent->RemainingDistance(), agent->stoppingDistance + 0.01f);
    EXPECT_FALSE(agent->HasPath());
}

TEST_F(NavMeshAgentTest, WalksAtItsSpeedAndTurnsAtItsAngularSpeed) {
    NavMeshAgent* agent = Spawn({-8, 0, 6});
    agent->speed = 2;
    agent->angularSpeed = 90;
    // Facing along z, it needs a second to turn towards +x.
    ASSERT_TRUE(agent->SetDestination({8, 0, 6}));
    for (int i = 0; i < 25; ++i) engine.Tick(Frame);
    // Half a second at 90 degrees per second makes 45 degrees, halfway through the turn.
    EXPECT_NEAR(agent->GetTransform()->EulerAngles().y, 45.0f, 2.0f);
    for (int i = 0; i < 25; ++i) engine.Tick(Frame);
    EXPECT_NEAR(glm::length(agent->Velocity()), 2.0f, 0.02f);
    for (int i = 0; i < 60; ++i) engine.Tick(Frame);
    // 25 + 25 + 60 ticks are 2.2 s, long past the end of the turn. The position expected below, -8
    // + 4.4 - 0.25 = -3.85, takes nothing off for turning, so the agent must walk while it turns.
    EXPECT_NEAR(agent->GetTransform()->EulerAngles().y, 90.0f, 0.5f);
    // 2.2 s at 2 per second, less a quarter of a second of speeding up at 8 per second squared.
    EXPECT_NEAR(Where(agent).x, -8 + 2 * 2.2f - 0.25f, 0.1f);
}

TEST_F(NavMeshAgentTest, ADisabledAgentIgnoresEveryCommandAndDoesNotMove) {
    NavMeshAgent* agent = Spawn({-8, 0, 6});
    agent->SetEnabled(false);
    const Vector3 start = Where(agent);
    EXPECT_FALSE(agent->SetDestination({8, 0, 6}));
    // The stop must be dropped rather than stored: IsStopped still answers false afterwards.
    agent->SetStopped(true);
    EXPECT_FALSE(agent->IsStopped());
    EXPECT_FALSE(agent->Warp({0, 0, 8}));
    EXPECT_FALSE(agent->IsOnNavMesh());
    for (int i = 0; i < 50; ++i) engine.Tick(Frame);
    EXPECT_TRUE(math::Approximately(Where(agent), start));
    EXPECT_FALSE(agent->HasPath());
}

TEST_F(NavMeshAgentTest, DisablingMidWayHaltsItAndEnablingAgainStartsAfresh) {
    NavMeshAgent* agent = Spawn({-8, 0, 6});
    ASSERT_TRUE(agent->SetDestination({8, 0, 6}));
    for (int i = 0; i < 25; ++i) engine.Tick(Frame);
    agent->SetEnabled(false);
    const Vector3 halted = Where(agent);
    // Shows that the agent had really set off, since one that never moved would pass the halting
    // checks below as well.
    EXPECT_GT(halted.x, -7.5f);
    for (int i = 0; i < 25; ++i) engine.Tick(Frame);
    EXPECT_TRUE(math::Approximately(Where(agent), halted));
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    for (int i = 0; i < 25; ++i) engine.Tick(Frame);
    EXPECT_TRUE(math::Approximately(Where(agent), halted));

    // The same holds when its object is deactivated, as a pooled guard's is.
    ASSERT_TRUE(agent->SetDestination({8, 0, 6}));
    // Deactivating the object must take the agent out of the world's count at once, with no tick
    // between. It is the only agent here, so the count falls to zero.
    agent->GetGameObject()->SetActive(false);
    EXPECT_FALSE(agent->SetDestination({0, 0, 8}));
    EXPECT_EQ(world().AgentCount(), 0);
}

TEST_F(NavMeshAgentTest, SwitchedOffItsDestinationIsOutOfEveryonesReachAndSwitchedOnItCountsAnew) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        void (*off)(NavMeshAgent*);
        void (*on)(NavMeshAgent*);
    };
    const Case cases[] = {
        {"disabled", [](NavMeshAgent* a) { a->SetEnabled(false); }, [](NavMeshAgent* a) { a->SetEnabled(true); }},
        {"object deactivated", [](NavMeshAgent* a) { a->GetGameObject()->SetActive(false); },
         [](NavMeshAgent* a) { a->GetGameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Standing on the point it was sent to, as a guard killed on arrival lies.
        NavMeshAgent* agent = Spawn({-8, 0, 6});
        ASSERT_TRUE(agent->SetDestination({-6, 0, 6}));
        WalkUntilArrived(agent, 2);
        ASSERT_LE(glm::length(math::Flat(Where(agent) - agent->Destination())), 0.05f);
        // Read while the agent is still on, so that the check after switching it back on can
        // demand a rise of exactly one.
        const std::uint32_t activation = agent->Activation();

        c.off(agent);
        // An infinite destination keeps a watcher that compares distances from taking a
        // switched-off agent for one that has arrived. It would otherwise pass, as the agent
        // stands on its old goal. Height stays 0, and the flat distance comes out infinite.
        Vector3 destination = agent->Destination();
        EXPECT_TRUE(std::isinf(destination.x) && std::isinf(destination.z));
        EXPECT_EQ(destination.y, 0.0f);
        EXPECT_TRUE(std::isinf(glm::length(math::Flat(Where(agent) - destination))));

        c.on(agent);
        EXPECT_EQ(agent->Activation(), activation + 1);
        // Back on, the destination is the agent's own place on the ground, neither infinity nor
        // the goal from before.
        EXPECT_TRUE(math::Approximately(agent->Destination(), math::Flat(Where(agent))));
        // Both cases use the same start and goal, so the first agent is removed before the second
        // is spawned.
        engine.Destroy(agent->GetGameObject());
        engine.Tick(Frame);
    }
}

TEST_F(NavMeshAgentTest, StoppedAgentBrakesKeepsItsDestinationAndGoesOnWhenResumed) {
    NavMeshAgent* agent = Spawn({-8, 0, 6});
    ASSERT_TRUE(agent->SetDestination({8, 0, 6}));
    for (int i = 0; i < 40; ++i) engine.Tick(Frame);
    agent->SetStopped(true);
    EXPECT_TRUE(agent->IsStopped());
    // At 3.5 per second and braking at 8 per second squared it halts within half a second.
    for (int i = 0; i < 25; ++i) engine.Tick(Frame);
    // Braking from 3.5 at 8 per second squared takes 3.5 / 8 = 0.44 s, or 22 of the 25 ticks, so
    // this is a place of rest. The ten ticks that follow would show any creeping.
    const Vector3 halted = Where(agent);
    EXPECT_LT(glm::length(agent->Velocity()), 1e-3f);
    for (int i = 0; i < 10; ++i) engine.Tick(Frame);
    EXPECT_TRUE(math::Approximately(Where(agent), halted));
    EXPECT_TRUE(math::Approximately(agent->Destination(), {8, 0, 6}));

    // No new destination is given: resuming has to pick up the one kept through the stop.
    agent->SetStopped(false);
    WalkUntilArrived(agent, 10);
    EXPECT_LE(glm::length(math::Flat(Where(agent) - Vector3{8, 0, 6})), 0.05f);
}

TEST_F(NavMeshAgentTest, ResetPathForgetsTheDestinationAndHalts) {
    NavMeshAgent* agent = Spawn({-8, 0, 6});
    ASSERT_TRUE(agent->SetDestination({8, 0, 6}));
    for (int i = 0; i < 30; ++i) engine.Tick(Frame);
    agent->ResetPath();
    // The route goes at once, but the speed does not have to; velocity is checked only after 30
    // more ticks have left time to brake.
    EXPECT_FALSE(agent->HasPath());
    for (int i = 0; i < 30; ++i) engine.Tick(Frame);
    EXPECT_LT(glm::length(agent->Velocity()), 1e-3f);
    EXPECT_LT(Where(agent).x, 0.0f);
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationBecomesTheEndOfTheRoute) {
    // Two grounds with a gap of 2 between them, from x = -1 to x = 1. Agents keep Radius, 0.5,
    // from an edge, so the left island can be walked only as far as x = -1.5.
    NavMeshBuildInput islands;
    islands.grounds.push_back({{-10, -5}, {-1, 5}});
    islands.grounds.push_back({{1, -5}, {10, 5}});
    Load(islands);
    NavMeshAgent* agent = Spawn({-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    WalkUntilArrived(agent, 10);
    // An arrival watcher comparing the destination with the transform sees it arrive.
    EXPECT_NEAR(agent->Destination().x, -1 - Radius, 0.05f);
    EXPECT_LE(glm::length(math::Flat(Where(agent) - agent->Destination())), 0.05f);
}

TEST_F(NavMeshAgentTest, ADestinationBesideAWallIsTakenOntoTheMesh) {
    NavMeshAgent* agent = Spawn({-5, 0, 0});
    // The point on the wall's face, as a probe ray would find it.
    ASSERT_TRUE(agent->SetDestination({-0.25f, 0, 0}));
    // The wall's face at 0.25 plus the clearance of 0.5 gives 0.75. The destination is already
    // moved before any tick, so callers can read the corrected point straight away.
    EXPECT_NEAR(agent->Destination().x, -0.75f, 0.03f);
    WalkUntilArrived(agent, 5);
    EXPECT_LE(glm::length(math::Flat(Where(agent) - agent->Destination())), 0.05f);
    // A point far outside the ground is refused instead of being pulled to the nearest edge.
    EXPECT_FALSE(agent->SetDestination({30, 0, 30}));
}

TEST_F(NavMeshAgentTest, RemainingDistanceFollowsAMoveMadeWithinTheSameFrame) {
    NavMeshAgent* agent = Spawn({-3, 0, 0.4f});
    ASSERT_TRUE(agent->SetDestination({3, 0, 0.4f}));
    engine.Tick(Frame);
    ASSERT_TRUE(agent->HasPath());
    float roundTheWall = agent->RemainingDistance();
    // The straight line is only 6 long, so a value above 6.5 shows that the distance is measured
    // along the route round the wall.
    EXPECT_GT(roundTheWall, 6.5f);
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), roundTheWall);
    // No tick follows the move. From x = 2 the goal at x = 3 is 1 away in a clear line, so a
    // distance remembered from the earlier reads in this frame would fail.
    agent->GetTransform()->SetPosition({2, 0, 0.4f});
    EXPECT_NEAR(agent->RemainingDistance(), 1.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, MovingTheTransformTakesTheAgentAlong) {
    NavMeshAgent* agent = Spawn({-8, 0, 6});
    agent->GetTransform()->SetPosition({5, 0, -6});
    // The tick must accept the new place and not pull the object back to where the agent stood
    // before.
    engine.Tick(Frame);
    EXPECT_TRUE(math::Approximately(Where(agent), {5, 0, -6}));
    ASSERT_TRUE(agent->SetDestination({8, 0, -6}));
    WalkUntilArrived(agent, 5);
    EXPECT_LE(glm::length(math::Flat(Where(agent) - Vector3{8, 0, -6})), 0.05f);
    // Unlike a move of the transform, which is checked after a tick, a warp must show in the
    // position at once.
    ASSERT_TRUE(agent->Warp({-4, 0, -4}));
    EXPECT_TRUE(math::Approximately(Where(agent), {-4, 0, -4}));
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshIsLoggedAndRefusesToMove) {
    // Has to exist before the spawn, because the message is logged while the component is being
    // added.
    log::Capture capture;
    NavMeshAgent* agent = Spawn({40, 0, 40}, "Lost");
    EXPECT_TRUE(capture.Contains("NavMeshAgent on 'Lost' is too far from the navigation mesh"));
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 5}));
    // Put back within reach, it joins the mesh.
    agent->GetTransform()->SetPosition({5, 0, 5});
    engine.Tick(Frame);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({0, 0, 5}));
}

TEST_F(NavMeshAgentTest, ANewLevelsMeshPlacesTheEnabledAgentsAfresh) {
    NavMeshAgent* agent = Spawn({-8, 0, 6});
    ASSERT_TRUE(agent->SetDestination({8, 0, 6}));
    // Takes the mesh away while the agent stays enabled. The frames that follow must pass without
    // a mesh, and the next load must place the agent again without being asked and without its old
    // route.
    world().Clear();
    EXPECT_FALSE(agent->IsOnNavMesh());
    for (int i = 0; i < 10; ++i) engine.Tick(Frame);
    Load(test::OpenGround());
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    ASSERT_TRUE(agent->SetDestination({-8, 0, -6}));
    WalkUntilArrived(agent, 10);
    EXPECT_LE(glm::length(math::Flat(Where(agent) - Vector3{-8, 0, -6})), 0.05f);
}

// A level with hundreds of guards enables more agents than the crowd was first made for: every one of
// them must stand on the mesh and walk, and one already walking while the crowd grows goes on.
TEST_F(NavMeshAgentTest, TheCrowdGrowsToHoldEveryAgentEnabledAndTheWalkingOnesGoOn) {
    NavMeshBuildInput wide;
    wide.grounds.push_back({{-30, -10}, {30, 10}});
    Load(wide);
    // Read before any agent is spawned, as growth is measured against it.
    const int first = world().CrowdCapacity();
    const Vector3 walkerGoal{25, 0, 0};
    NavMeshAgent* walker = Spawn({5, 0, 0}, "Walker");
    ASSERT_TRUE(walker->SetDestination(walkerGoal));
    engine.Tick(Frame);
    const Vector3 walkerBefore = Where(walker);

    // 17 * 17 + 1 = 290 agents, which is more than twice the first capacity only while that is 144
    // or less. With a larger one the assertion below fails and this number must rise.
    constexpr int Side = 17; // with the walker, past twice the first capacity
    // The grid's spacing of 1.1 exceeds a body's width of 1, so no two agents overlap at the
    // start. It spans x from -28 to -10.4 and z from -8.8 to 8.8, inside the ground's walkable
    // part and clear of the walker.
    std::vector<NavMeshAgent*> crowd;
    for (int i = 0; i < Side; ++i)
        for (int j = 0; j < Side; ++j)
            crowd.push_back(Spawn({-28 + 1.1f * static_cast<float>(i), 0, -8.8f + 1.1f * static_cast<float>(j)}));
    ASSERT_GT(static_cast<int>(crowd.size()) + 1, 2 * first);
    EXPECT_GE(world().CrowdCapacity(), static_cast<int>(crowd.size()) + 1);
    for (NavMeshAgent* agent : crowd) ASSERT_TRUE(agent->IsOnNavMesh());
    // No tick has run since this position was taken, so any difference would come from the crowd
    // being made anew.
    EXPECT_TRUE(math::Approximately(Where(walker), walkerBefore)) << "placed where it stood";
    EXPECT_TRUE(math::Approximately(walker->Destination(), walkerGoal));

    // The last one stands at the grid's corner, at x = -10.4 and z = 8.8, with open ground towards
    // +x, so no neighbour blocks its walk.
    NavMeshAgent* last = crowd.back();
    const Vector3 lastGoal = Where(last) + Vector3{5, 0, 0};
    ASSERT_TRUE(last->SetDestination(lastGoal));
    // Both agents walk during this wait, so the second wait only covers what the last agent still
    // has to go.
    WalkUntilArrived(walker, 10);
    WalkUntilArrived(last, 5);
    EXPECT_LE(glm::length(math::Flat(Where(walker) - walkerGoal)), 0.05f);
    EXPECT_LE(glm::length(math::Flat(Where(last) - lastGoal)), 0.05f);
}

TEST_F(NavMeshAgentTest, AgentsSentToOneSpotDoNotPassThroughEachOtherAndSettleRoundIt) {
    const Vector3 spot{6, 0, 0};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 4; ++i) agents.push_back(Spawn({-8, 0, -6.0f + 4 * i}));
    for (NavMeshAgent* agent : agents) ASSERT_TRUE(agent->SetDestination(spot));
    // 400 frames are 8 s. The count is fixed because the agents must be watched for overlap on the
    // way and then given time to settle.
    for (int frame = 0; frame < 400; ++frame) {
        engine.Tick(Frame);
        // Checks each pair once. Two bodies side by side are 1.0 apart; crowding may press them
        // closer, but not to 0.6 or less.
        for (size_t a = 0; a < agents.size(); ++a)
            for (size_t b = a + 1; b < agents.size(); ++b)
                EXPECT_GT(glm::length(math::Flat(Where(agents[a]) - Where(agents[b]))), 2 * Radius * 0.6f);
    }
    // One of them holds the spot; the others have stopped pressing in and stand round it, their routes
    // ending where they stand, so each has arrived at its destination.
    int onTheSpot = 0;
    for (NavMeshAgent* agent : agents) {
        float left = glm::length(math::Flat(Where(agent) - spot));
        onTheSpot += left <= 0.05f;
        EXPECT_LE(glm::length(math::Flat(Where(agent) - agent->Destination())), 0.05f);
        EXPECT_LT(left, 4 * Radius * 1.1f);
        EXPECT_FALSE(agent->HasPath());
        EXPECT_LT(glm::length(agent->Velocity()), 1e-3f);
    }
    // Two agents within 0.05 of the spot would be at most 0.1 apart, which the spacing check above
    // rules out, so the count also shows that the spot was not left empty.
    EXPECT_EQ(onTheSpot, 1);
}

TEST_F(NavMeshAgentTest, AStandingAgentBesideAFreeSpotDoesNotHoldUpOneSentThere) {
    const Vector3 spot{6, 0, 0};
    // At 1.1 from the spot, the bystander leaves just 0.1 to spare beside an agent standing on it,
    // as two bodies need 1.0. That is close enough to tempt the newcomer to settle early, which it
    // must not do while the spot is free.
    Spawn({6, 0, 1.1f}, "Bystander");
    NavMeshAgent* agent = Spawn({2, 0, -6});
    ASSERT_TRUE(agent->SetDestination(spot));
    WalkUntilArrived(agent, 5);
    EXPECT_LE(glm::length(math::Flat(Where(agent) - spot)), 0.05f);
}

} // namespace
} // namespace umbra
