/*
 * Builds small scenes, casts rays through them and compares the collider, distance, point and
 * normal with values worked out from the layout. The scene helpers take no engine, so an Engine
 * has to be alive before they are called. Walls stand on their position: a wall at z 5 that is 1
 * deep and 2 tall fills z 4.5 to 5.5 and y 0 to 2. Changes to a scene reach queries at different
 * times: moves and new colliders at once, edited collider fields after a fixed step or
 * SyncTransforms. The fan test ties RaycastFan to single rays by demanding equal distances.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/TemplateIO.h"
#include "tests/engine/physics/PhysicsFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace umbra {
namespace {

using test::Placed;
using test::Wall;

constexpr float Tolerance = 1e-4f;
constexpr float Unlimited = std::numeric_limits<float>::infinity();

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
    EXPECT_NEAR(actual.z, expected.z, Tolerance);
}

// One ray and its expected result. The distance and normal are not looked at when expectedName is
// null, and the expected point is worked out from origin, direction and distance.
struct LevelRayCase {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    const char* expectedName; // nullptr: no hit
    float distance;
    Vector3 normal;
};

// A guard between the origin and two walls; a wall to the left; a second guard behind the far wall.
// The far things are made first so creation order cannot pass for nearness.
class LevelRays : public ::testing::Test {
protected:
    // Along z from the origin, the guard's sphere begins at 2.5, NearWall at 5.5, FarWall at 9.5
    // and HiddenGuard at 11.5. LeftWall's near face is at x = -3.5, and nothing stands on the
    // positive x side.
    void SetUp() override {
        Wall("FarWall", {0, 0, 10}, {6, 2, 1});
        Placed("HiddenGuard", {0, 0.5f, 12}, 0, "Enemy")->AddComponent<SphereCollider>();
        Wall("NearWall", {0, 0, 6}, {6, 2, 1});
        Wall("LeftWall", {-4, 0, 0}, {1, 2, 4});
        guard = Placed("Guard", {0, 0.5f, 3}, 0, "Enemy");
        guard->AddComponent<SphereCollider>();
    }
    Engine engine;
    // Kept so that a test can change its tag; the engine's scene holds the object.
    GameObject* guard = nullptr;
};

TEST_F(LevelRays, ReturnTheNearestHitWithItsPointNormalAndCollider) {
    // Some directions are not of unit length, because distances must come out in world units. From
    // z 4 with direction (0, 0, 5), the face at 5.5 is 1.5 away, not 0.3.
    const LevelRayCase cases[] = {
        {"guard first", {0, 0.5f, 0}, {0, 0, 1}, 100, "Guard", 2.5f, {0, 0, -1}},
        {"beside the guard", {1, 0.5f, 0}, {0, 0, 1}, 100, "NearWall", 5.5f, {0, 0, -1}},
        {"past the guard", {0, 0.5f, 4}, {0, 0, 5}, 100, "NearWall", 1.5f, {0, 0, -1}},
        {"left", {0, 0.5f, 0}, {-2, 0, 0}, 100, "LeftWall", 3.5f, {1, 0, 0}},
        {"too short", {0, 0.5f, 0}, {0, 0, 1}, 2.4f, nullptr, 0, {}},
        {"unlimited", {0, 0.5f, 0}, {-1, 0, 0}, Unlimited, "LeftWall", 3.5f, {1, 0, 0}},
        {"between the walls", {1, 0.5f, 8}, {0, 0, 1}, 100, "FarWall", 1.5f, {0, 0, -1}},
        {"open side", {0, 0.5f, 0}, {1, 0, 0}, 100, nullptr, 0, {}},
    };
    for (const LevelRayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, hit);
        ASSERT_EQ(found, c.expectedName != nullptr);
        if (!found) {
            EXPECT_FALSE(hit.collider);
            continue;
        }
        EXPECT_EQ(hit.GetGameObject()->Name(), c.expectedName);
        EXPECT_NEAR(hit.distance, c.distance, Tolerance);
        // Normalizes as the ray cast has to, so a direction's length cannot shift the expected
        // point.
        ExpectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance);
        ExpectNear(hit.normal, c.normal);
    }
}

// The filter has to work during the search and not on the nearest hit alone: from z 4, "Enemy"
// must get through both walls to HiddenGuard at 11.5, a distance of 7.5.
TEST_F(LevelRays, AFilteredRayPassesThroughEveryColliderWithAnotherTag) {
    const struct {
        const char* tag;
        Vector3 origin;
        Vector3 direction;
        const char* expectedName; // nullptr: no hit
        float distance;
    } cases[] = {
        {"Obs", {0, 0.5f, 0}, {0, 0, 1}, "NearWall", 5.5f},
        {"Enemy", {0, 0.5f, 0}, {0, 0, 1}, "Guard", 2.5f},
        {"Enemy", {0, 0.5f, 4}, {0, 0, 1}, "HiddenGuard", 7.5f},
        {"Obs", {0, 0.5f, 0}, {-1, 0, 0}, "LeftWall", 3.5f},
        {"Player", {0, 0.5f, 0}, {0, 0, 1}, nullptr, 0},
        // Slanted, through the 3D test: down onto the guard's sphere only when guards count.
        {"Enemy", {0, 3, 0}, {0, -2.5f, 3}, "Guard", 0},
        {"Obs", {0, 3, 0}, {0, -2.5f, 3}, nullptr, 0},
    };
    // The slanted rays aim at the guard's centre (0, 0.5, 3). With "Obs" the ray goes on and drops
    // below y = 0 at z = 3.6, so it passes under NearWall and meets nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " from z " + std::to_string(c.origin.z));
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.direction, 100, hit, QueryTriggers::Ignore, c.tag);
        ASSERT_EQ(found, c.expectedName != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.GetGameObject()->Name(), c.expectedName);
        // The slanted rows carry no worked-out distance, their 0 being a filler, so for them the
        // collider's name is the whole check.
        if (c.direction.y == 0) {
            EXPECT_NEAR(hit.distance, c.distance, Tolerance);
        }
    }
}

TEST_F(LevelRays, ATagChangeCountsFromTheNextFixedStep) {
    guard->SetTag("Obs");
    // Lets a fixed step pass, after which the filter must use the new tag. What a query before the
    // step would see is left open.
    Engine::Current().Tick(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit, QueryTriggers::Ignore, "Obs"));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Guard");
    // Starts beyond the guard, to show that the other enemy is still found under its old tag.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 4}, {0, 0, 1}, 100, hit, QueryTriggers::Ignore, "Enemy"));
    EXPECT_EQ(hit.GetGameObject()->Name(), "HiddenGuard");
}

TEST_F(LevelRays, TagsAndComponentsAreReachedThroughTheCollider) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_TRUE(hit.collider->CompareTag("Enemy"));
    EXPECT_EQ(hit.collider->GetComponent<SphereCollider>(), hit.collider.Get());
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 4}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->Tag(), "Obs");
    // This is the position of the object that was hit, not the point of the hit, which lies on the
    // face at z 5.5.
    EXPECT_EQ(hit.GetTransform()->Position(), Vector3(0, 0, 6));
}

// A shape that holds the origin is skipped entirely, its far side included. From the middle of Box
// the ray leaves through z = 1 unnoticed and meets Ball, which begins at z = 2. An origin exactly
// on a face counts as inside too.
TEST(PhysicsRaycast, RayStartingInsideAColliderPassesThroughIt) {
    Engine engine;
    Wall("Post", {5, 0, 5.5f}, {1, 2, 1});
    Wall("Box", {0, 0, 0}, {2, 2, 2});
    Placed("Ball", {0, 0.5f, 3}, 0)->AddComponent<SphereCollider>()->radius = 1;
    auto* lying = Placed("Log", {0, 0.5f, 5.5f}, 0)->AddComponent<CapsuleCollider>();
    lying->direction = CapsuleDirection::X;
    // The height includes the round caps: with a radius of 0.5, Log reaches from x -2 to 2 and its
    // straight middle from -1.5 to 1.5. Post begins at x 4.5, which is 6.2 from the start at -1.7.
    lying->height = 4;
    struct Case {
        const char* what;
        Vector3 origin;
        Vector3 direction;
        const char* expectedName;
        float distance;
    } const cases[] = {
        {"from the box's middle", {0, 0.5f, 0}, {0, 0, 1}, "Ball", 2},
        {"from the ball", {0, 0.5f, 3}, {0, 0, 1}, "Log", 2},
        // Inside the capsule's end cap, outside its straight middle, which the ray then crosses.
        {"from the log's cap", {-1.7f, 0.5f, 5.5f}, {1, 0, 0}, "Post", 6.2f},
        {"from a face of the box", {0, 0.5f, 1}, {0, 0, 1}, "Ball", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, 100, hit));
        EXPECT_EQ(hit.GetGameObject()->Name(), c.expectedName);
        EXPECT_NEAR(hit.distance, c.distance, Tolerance);
    }
}

TEST(PhysicsRaycast, LevelRaysMeetOnlyCollidersSpanningTheirHeight) {
    Engine engine;
    Wall("Kerb", {0, 0, 2}, {4, 0.3f, 1});
    Wall("Wall", {0, 0, 5}, {4, 2, 1});
    // A flat marker that still blocks at body height through its own range.
    auto* marker = Wall("Marker", {0, 0, 8}, {4, 0.01f, 1});
    // The range replaces the height taken from the box, which at 0.01 would let every ray in this
    // test pass over.
    marker->overrideHeight = true;
    marker->heightRange = {0, 2};
    // The top edge belongs to the shape: a ray at 0.3 still meets the 0.3 tall Kerb, while one at
    // 0.5 passes over it to Wall. The Marker ray starts at z 6, behind Wall, which would otherwise
    // stop it at the same height.
    struct Case {
        float height;
        Vector3 origin;
        const char* expectedName;
    } const cases[] = {
        {0.5f, {0, 0.5f, 0}, "Wall"},  {0.2f, {0, 0.2f, 0}, "Kerb"},    {0.3f, {0, 0.3f, 0}, "Kerb"},
        {2.5f, {0, 2.5f, 0}, nullptr}, {-0.1f, {0, -0.1f, 0}, nullptr}, {1.5f, {0, 1.5f, 6}, "Marker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, {0, 0, 1}, 100, hit);
        ASSERT_EQ(found, c.expectedName != nullptr);
        if (found) {
            EXPECT_EQ(hit.GetGameObject()->Name(), c.expectedName);
        }
    }
    // After a fixed step the range has to be the same in both places, in the collider's answer and
    // in the shape the physics world keeps.
    Engine::Current().Tick(0.02f);
    EXPECT_NEAR(marker->HeightRange().y, 2, Tolerance);
    EXPECT_NEAR(Engine::Current().Service<PhysicsWorld>().Find(marker)->shape.top, 2, Tolerance);
}

TEST(PhysicsRaycast, FootprintsTurnWithYawAndGrowWithScale) {
    Engine engine;
    // 4 long on its local x; turned by 90 degrees that side lies along world z, from z = 3 to 7.
    Wall("Turned", {0, 0, 5}, {4, 2, 1}, "Obs", 90);
    auto* scaled = Wall("Scaled", {10, 0, 5}, {1, 1, 1});
    // Grows the box to x 8.5 to 11.5 and a height of 2. The ray at x 11.4 and y 1.5 would miss the
    // unscaled box on both counts, since that ends at x 10.5 and y 1.
    scaled->GetTransform()->SetLocalScale({3, 2, 1});
    // Turned by 30 degrees, the near face's normal points 30 degrees off the ray, back towards it.
    Wall("Slanted", {-10, 0, 5}, {2, 2, 2}, "Obs", 30);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 3, Tolerance);
    // Once turned, the box is only 0.5 wide to either side of x = 0, so x = 0.7 misses. Without
    // the turn it would reach to x = 2.
    EXPECT_FALSE(Physics::Raycast({0.7f, 0.5f, 0}, {0, 0, 1}, 100, hit));
    ASSERT_TRUE(Physics::Raycast({11.4f, 1.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Scaled");
    EXPECT_NEAR(hit.distance, 4.5f, Tolerance);
    ASSERT_TRUE(Physics::Raycast({-10, 0.5f, 0}, {0, 0, 1}, 100, hit));
    // The normal (0, 0, -1) turned by 30 degrees is (-sin 30, 0, -cos 30), about (-0.5, 0, -0.87).
    ExpectNear(hit.normal, {-0.5f, 0, -std::sqrt(3.0f) / 2});
}

TEST(PhysicsRaycast, TriggerVolumesArePassedUnlessAsked) {
    Engine engine;
    // Stands in front of Wall, so the nearest hit depends on the trigger setting alone.
    Wall("Box", {0, 0, 2}, {4, 2, 1}, "Untagged")->isTrigger = true;
    Wall("Wall", {0, 0, 5}, {4, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Wall");
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit, QueryTriggers::Collide));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Box");
}

TEST(PhysicsRaycast, NewCollidersAndMovesCountAtOnceAndFieldsFromTheNextFixedStep) {
    Engine engine;
    BoxCollider* wall = Wall("Wall", {0, 0, 5}, {4, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 4.5f, Tolerance);

    // A move counts without a step: the face is now at 8 - 0.5 = 7.5.
    wall->GetTransform()->SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 7.5f, Tolerance);
    // The deeper box would have its face at 8 - 1.5 = 6.5, but an edited field is not taken up
    // yet, so the old 7.5 stands until the tick.
    wall->size = {4, 2, 3};
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 7.5f, Tolerance);
    engine.Tick(0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 6.5f, Tolerance);

    wall->size = {4, 2, 1};
    // Takes up edited fields without a fixed step, so the face is back at 7.5 at once.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 7.5f, Tolerance);
}

// Moves through a parent, several moves between two queries, and a move after someone else read the
// transform must all reach the next query, for rays filtered by tag and not.
TEST(PhysicsRaycast, EveryKindOfMoveReachesTheNextQuery) {
    Engine engine;
    GameObject* holder = Placed("Holder", {0, 0, 0});
    BoxCollider* wall = Wall("Wall", {0, 0, 5}, {4, 2, 1});
    wall->GetTransform()->SetParent(holder->GetTransform());
    // Lets the physics take up the parented wall first, so that the cases below test later moves
    // and not the first placement.
    engine.Tick(0.02f);
    RaycastHit hit;
    // The cases build on one another and must keep their order. The holder stays at z 2 after the
    // first, so the face lies at 2 + 5 - 0.5 = 6.5, then 2 + 3 - 0.5 = 4.5, then 2 + 6 - 0.5 =
    // 7.5.
    const struct {
        const char* what;
        std::function<void()> move;
        float distance;
    } cases[] = {
        {"the parent",
         [&] {
             holder->GetTransform()->SetPosition({0, 0, 2});
         },
         6.5f},
        {"twice",
         [&] {
             wall->GetTransform()->SetLocalPosition({0, 0, 9});
             wall->GetTransform()->SetLocalPosition({0, 0, 3});
         },
         4.5f},
        {"after a read",
         [&] {
             wall->GetTransform()->SetLocalPosition({0, 0, 4});
             (void)wall->GetTransform()->Rotation();
             // If the read just before hid this second move, the ray would still measure 2 + 4 -
             // 0.5 = 5.5.
             wall->GetTransform()->SetLocalPosition({0, 0, 6});
         },
         7.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.move();
        // The filtered ray goes first so that it has to notice the move itself; after the
        // unfiltered one it would find the work already done.
        ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit, QueryTriggers::Ignore, "Obs"));
        EXPECT_NEAR(hit.distance, c.distance, Tolerance);
        ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
        EXPECT_NEAR(hit.distance, c.distance, Tolerance);
    }
}

TEST(PhysicsRaycast, DisabledInactiveAndDestroyedCollidersAreGone) {
    Engine engine;
    BoxCollider* wall = Wall("Wall", {0, 0, 5}, {4, 2, 1});
    auto& world = engine.Service<PhysicsWorld>();
    RaycastHit hit;
    wall->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    wall->SetEnabled(true);
    wall->GetGameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    wall->GetGameObject()->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    // Switching the collider and then its object off and on must not leave it registered twice.
    EXPECT_EQ(world.ColliderCount(), 1u);

    // A kept hit outlives its collider safely.
    Engine::Current().Destroy(wall->GetGameObject());
    // The checks on the destroyed wall come after a tick, which gives the removal time to be
    // carried out.
    engine.Tick(0.02f);
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.GetGameObject(), nullptr);
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
}

TEST(PhysicsRaycast, DegenerateRaysHitNothingAndClearTheHit) {
    Engine engine;
    Wall("Wall", {0, 0, 5}, {4, 2, 1});
    RaycastHit hit;
    // Fills the hit first, so the next call shows that a failed ray clears an old result instead
    // of leaving it to be mistaken for a new one.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 0}, 100, hit));
    EXPECT_FALSE(hit.collider);
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 0, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, -1, hit));
    // Every ordered comparison with NaN is false, so a plain test for a distance of zero or less
    // would let this one through.
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, std::numeric_limits<float>::quiet_NaN(), hit));
}

// A fan must give every ray exactly the distance a ray cast alone gives (the vision fans are drawn from
// them), whatever it meets: turned and moved boxes, circles, capsules, a kerb below the rays, a trigger,
// another tag, a box holding the origin, and walls just past reach or far beyond it.
TEST(PhysicsRaycast, AFanGivesEachRayTheDistanceItsRayAloneGives) {
    Engine engine;
    Wall("Near", {0, 0, 3}, {4, 2, 1});
    Wall("Turned", {-4, 0, -2}, {3, 2, 0.5f}, "Obs", 37);
    Wall("Kerb", {3, 0, -2}, {2, 0.3f, 2});
    Wall("Trigger", {4, 0, 1}, {1, 2, 3})->isTrigger = true;
    Wall("OtherTag", {-2, 0, 5}, {1, 2, 1}, "Enemy");
    Wall("Holding", {8, 0, 8}, {2, 2, 2});
    Wall("Far", {0, 0, -40}, {80, 2, 1});
    Placed("Ball", {2, 0.5f, 6}, 0, "Obs")->AddComponent<SphereCollider>()->radius = 0.7f;
    auto* log = Placed("Log", {-5, 0.5f, 3}, 0, "Obs")->AddComponent<CapsuleCollider>();
    log->direction = CapsuleDirection::X;
    log->height = 3;
    auto* moved = Wall("Moved", {0, 0, 0}, {1, 2, 1});
    engine.Tick(0.02f);
    // Moved after the last step and before any query, so the fan has to take up pending moves just
    // as a single ray does.
    moved->GetTransform()->SetPosition({-1.5f, 0, -3});

    std::vector<Vector3> directions;
    // Steps of 0.5 are exact in a float, so the loop gives 720 directions without drift.
    for (float degrees = 0; degrees < 360; degrees += 0.5f)
        directions.push_back({std::sin(glm::radians(degrees)), 0, std::cos(glm::radians(degrees))});
    // Three odd directions join the circle: one without length, one that is not level and one of
    // length 5. The fan must treat each as a single ray would.
    directions.push_back({0, 0, 0});
    directions.push_back({0, 0.5f, 1});
    directions.push_back({3, 0, -4});
    // The second origin lies inside Holding and the third on the near face of Near. The fourth, at
    // height 0.1, is low enough to meet Kerb, and the last, at 2.5, is above the walls.
    const Vector3 origins[] = {{0, 0.5f, 0}, {8, 0.5f, 8}, {0, 0.5f, 2.5f}, {1, 0.1f, -1.5f}, {-3, 2.5f, 0}};
    // From z = 0 the near face of Far is 39.5 away, so that reach tests the very edge. A reach of
    // 0 must give no hits, and the unlimited one must give infinity for a miss.
    const float reaches[] = {0, 2.5f, 7, 39.5f, 100, Unlimited};
    const char* tags[] = {"", "Obs"};
    // The fan writes one distance per direction, in the same order.
    std::vector<float> distances(directions.size());
    int hits = 0;
    for (const Vector3& origin : origins)
        for (float reach : reaches)
            for (const char* tag : tags)
                for (QueryTriggers triggers : {QueryTriggers::Ignore, QueryTriggers::Collide}) {
                    Physics::RaycastFan(origin, directions, reach, distances, triggers, tag);
                    for (size_t i = 0; i < directions.size(); ++i) {
                        RaycastHit hit;
                        const bool found = Physics::Raycast(origin, directions[i], reach, hit, triggers, tag);
                        hits += found ? 1 : 0;
                        // Compares exactly, without a tolerance. A ray that meets nothing gets the
                        // full reach, where a single ray reports no hit.
                        ASSERT_EQ(distances[i], found ? hit.distance : reach)
                            << "from (" << origin.x << ", " << origin.y << ", " << origin.z << ") reach "
                            << reach << " tag '" << tag << "' ray " << i;
                    }
                }
    // Two results that both miss agree as well, so without this a badly placed scene could pass
    // while testing nothing.
    EXPECT_GT(hits, 1000) << "the fixture should be met by many rays";
}

TEST(PhysicsRaycast, CollidersComeFromTemplatesWithTheirFields) {
    Engine engine;
    // The expected distances depend on the fields being read. Wall's 4 long side is turned onto z
    // and begins at z 3, and its centre at y 1 lifts it to y 0 to 2. Guard's capsule lies along z,
    // its 3 long body reaching from z -1.5 to 1.5.
    const auto description = nlohmann::json::parse(R"({
        "name": "Level",
        "children": [
            {"name": "Wall", "tag": "Obs", "position": [0, 0, 5], "rotation": [0, 90, 0],
             "components": [{"type": "BoxCollider", "size": [4, 2, 1], "center": [0, 1, 0]}]},
            {"name": "Guard", "tag": "Enemy", "position": [3, 0, 0],
             "components": [{"type": "Rigidbody", "isKinematic": true},
                            {"type": "CapsuleCollider", "radius": 0.5, "height": 3, "direction": 2,
                             "isTrigger": true}]}
        ]})");
    ASSERT_NE(templates::Read(description, engine.ActiveScene(), "test level"), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Wall");
    EXPECT_NEAR(hit.distance, 3, Tolerance);
    // Misses because isTrigger was read; the same ray hits below once triggers are asked for.
    EXPECT_FALSE(Physics::Raycast({3, 0.2f, -5}, {0, 0, 1}, 100, hit));
    ASSERT_TRUE(Physics::Raycast({3, 0.2f, -5}, {0, 0, 1}, 100, hit, QueryTriggers::Collide));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Guard");
    // From z -5 to the capsule's end at -1.5. The ray runs 0.2 above the axis, where a round cap
    // would be met at about 3.54: level rays measure against the outline on the ground, whatever
    // their height within the shape.
    EXPECT_NEAR(hit.distance, 3.5f, Tolerance);
}

} // namespace
} // namespace umbra
