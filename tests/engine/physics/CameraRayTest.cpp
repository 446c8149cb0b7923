#include "engine/physics/Physics.h"

#include "tests/engine/physics/PhysicsFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace umbra {
namespace {

using test::Ground;
using test::Placed;
using test::Wall;

constexpr float Tolerance = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = Tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Ray Towards(Vector3 from, Vector3 to) {
    return Ray{from, to - from};
}

// A camera high behind the level looking down at it: a 2-tall wall at z 2.5..3.5 on unbounded ground.
class CameraRays : public ::testing::Test {
protected:
    void SetUp() override {
        Ground();
        Wall("Wall", {0, 0, 3}, {4, 2, 1});
        Placed("Guard", {3, 0, 3}, 0, "Enemy")->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    }
    Engine engine;
    Vector3 camera{0, 10, -5};
};

TEST_F(CameraRays, HitTheTopOfAWallBeforeTheGroundBehindIt) {
    struct Case {
        const char* what;
        Ray ray;
        const char* expectedName;
        Vector3 point;
        Vector3 normal;
    } const cases[] = {
        // Aimed at the ground at z = 5, the ray crosses y = 2 at z = 3, over the wall.
        {"wall top", Towards(camera, {0, 0, 5}), "Wall", {0, 2, 3}, {0, 1, 0}},
        {"ground in front", Towards(camera, {0, 0, 1}), "Plane", {0, 0, 1}, {0, 1, 0}},
        {"ground beside", Towards(camera, {-3, 0, 5}), "Plane", {-3, 0, 5}, {0, 1, 0}},
        {"wall face", Towards({0, 1, -5}, {0, 1, 5}), "Wall", {0, 1, 2.5f}, {0, 0, -1}},
        // A standing capsule is an upright cylinder: its top is flat at y = 2.
        {"guard top", Towards({3, 10, 3}, {3, 0, 3}), "Guard", {3, 2, 3}, {0, 1, 0}},
        {"guard side", Towards({0, 1, 3}, {3, 1, 3}), "Guard", {2.5f, 1, 3}, {-1, 0, 0}},
        {"upwards", Towards({0, 1, -5}, {0, 20, -5}), nullptr, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::Raycast(c.ray, hit);
        ASSERT_EQ(found, c.expectedName != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.GetGameObject()->Name(), c.expectedName);
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
        EXPECT_NEAR(hit.distance, glm::length(c.point - c.ray.origin), Tolerance);
    }
}

TEST_F(CameraRays, MaxDistanceTriggersAndTheInsideOfShapesAreRespected) {
    RaycastHit hit;
    Ray ray = Towards(camera, {0, 0, 5});
    float toWallTop = glm::length(Vector3{0, 2, 3} - camera);
    EXPECT_FALSE(Physics::Raycast(ray, hit, toWallTop - 0.01f));
    // A trigger volume over the whole level does not catch the touch.
    Wall("Zone", {0, 0, 0}, {50, 5, 50}, "Untagged")->isTrigger = true;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Wall");
    ASSERT_TRUE(Physics::Raycast(ray, hit, 1000, QueryTriggers::Collide));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Zone");
    // From inside the wall the ray goes on to the ground.
    ASSERT_TRUE(Physics::Raycast(Towards({0, 1, 3}, {0, 0, 6}), hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Plane");
    ExpectNear(hit.point, {0, 0, 6});
}

TEST(CameraRay, BoundedAndRaisedGroundIsMetOnlyWithinItsRectangle) {
    Engine engine;
    auto* ground = Ground(0.5f);
    ground->size = {10, 10};
    ground->GetTransform()->SetLocalScale({2, 1, 1});   // 20 wide on x, 10 deep on z
    ground->GetTransform()->SetEulerAngles({0, 90, 0}); // turned: 10 on x, 20 on z
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 5, 9}, {0, -1, 0}}, hit));
    ExpectNear(hit.point, {0, 0.5f, 9});
    EXPECT_NEAR(hit.distance, 4.5f, Tolerance);
    EXPECT_FALSE(Physics::Raycast(Ray{{6, 5, 0}, {0, -1, 0}}, hit));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 5, 11}, {0, -1, 0}}, hit));
    // Level rays run along the ground and never meet it.
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {1, 0, 0}, 100, hit));
}

// Level rays take Box2D's path and slanted or camera rays the analytic one; both must describe the same
// shapes. A fan of rays through turned, scaled and offset shapes compares them.
TEST(CameraRay, AgreesWithLevelRaysOnEveryShape) {
    Engine engine;
    Wall("TurnedBox", {4, 0, 1}, {2, 2, 1}, "Obs", 30);
    auto* offset = Wall("OffsetBox", {-3, 0, 4}, {1, 2, 3}, "Obs", 200);
    offset->center = {1, 1, 0.5f};
    offset->GetTransform()->SetLocalScale({1.5f, 1, 0.5f});
    auto* ball = Placed("Ball", {0, 0, -4}, 0)->AddComponent<SphereCollider>();
    ball->GetTransform()->SetLocalScale({1, 1, 2});
    auto* lyingX = Placed("LyingX", {-4, 0.5f, -2}, 45)->AddComponent<CapsuleCollider>();
    lyingX->direction = CapsuleDirection::X;
    lyingX->height = 3;
    auto* lyingZ = Placed("LyingZ", {3, 0.5f, -3}, 100)->AddComponent<CapsuleCollider>();
    lyingZ->direction = CapsuleDirection::Z;
    lyingZ->radius = 0.7f;
    Placed("Standing", {0, 0, 5}, 0)->AddComponent<CapsuleCollider>()->center = {0, 1, 0};

    const Vector3 origin{0.2f, 0.5f, 0.1f};
    int hits = 0;
    for (int degrees = 0; degrees < 360; degrees += 3) {
        SCOPED_TRACE(degrees);
        float b = glm::radians(static_cast<float>(degrees));
        Vector3 direction{std::sin(b), 0, std::cos(b)};
        RaycastHit level, camera;
        bool levelFound = Physics::Raycast(origin, direction, 50, level);
        bool cameraFound = Physics::Raycast(Ray{origin, direction}, camera, 50);
        ASSERT_EQ(levelFound, cameraFound);
        if (!levelFound) continue;
        ++hits;
        EXPECT_EQ(level.GetGameObject()->Name(), camera.GetGameObject()->Name());
        EXPECT_NEAR(level.distance, camera.distance, 1e-3f);
        ExpectNear(level.point, camera.point, 1e-3f);
        ExpectNear(level.normal, camera.normal, 1e-3f);
    }
    EXPECT_GT(hits, 30);
}

} // namespace
} // namespace umbra
