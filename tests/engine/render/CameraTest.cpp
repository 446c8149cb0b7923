/*
 * Checks a perspective camera by sending points from pixels to the world and back and comparing
 * them with positions worked out by hand. Each test gets a fresh engine and camera from the
 * fixture, then moves, turns or resizes the camera before asking it for rays, screen points or
 * matrices. Rays are cut with the ground plane y = 0, so a pixel can be compared with a place in
 * the world. The last test leaves geometry aside and covers which camera counts as the main one.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Solves origin.y + s * direction.y = 0 for s: from height 10 with direction.y = -1, s is 10. The
// ray must not be horizontal, or this divides by zero.
Vector3 OnGround(const Ray& ray) { return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y); }

// A camera 10 above the ground looking straight down, with a 60 degree view and a viewport of 100 x 200.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera->GetTransform()->SetPosition({0, 10, 0});
        camera->GetTransform()->SetEulerAngles({90, 0, 0});
        camera->SetPixelSize(100, 200);
    }
    // Declared before camera because members are initialised in this order, and the engine has to
    // exist when the camera's object is created.
    Engine engine;
    Camera* camera = GameObject::Create("cam")->AddComponent<Camera>();
};

TEST_F(CameraTest, ViewCornersOnTheGroundFromHeightTen) {
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    Vector2 half = camera->HalfExtentsAt(10);
    // Half the height is 10 * tan(30°) = 5.774, and the aspect of 0.5 halves that to 2.887 for the
    // width.
    EXPECT_NEAR(half.x, 2.887f, 1e-3f);
    EXPECT_NEAR(half.y, 5.774f, 1e-3f);
    // Screen up is world +z for a camera looking down with no yaw.
    struct Corner {
        Vector3 screen, ground;
    };
    const Corner corners[] = {{{0, 200, 0}, {-2.887f, 0, 5.774f}},
                              {{100, 200, 0}, {2.887f, 0, 5.774f}},
                              {{0, 0, 0}, {-2.887f, 0, -5.774f}},
                              {{100, 0, 0}, {2.887f, 0, -5.774f}}};
    for (const Corner& c : corners) {
        ExpectNear(OnGround(camera->ScreenPointToRay(c.screen)), c.ground);
        // The expected z of 10 is depth along the view direction; the straight line to a corner is
        // about 11.9. The ground values are rounded to three decimals, which at about 17.3 pixels
        // a unit can shift the result by nearly 0.01 pixel, hence the wider tolerance.
        ExpectNear(camera->WorldToScreenPoint(c.ground), {c.screen.x, c.screen.y, 10}, 0.02f);
    }
}

TEST_F(CameraTest, AspectFollowsTheViewportUnlessSet) {
    camera->SetAspect(2);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2);
    EXPECT_NEAR(camera->HalfExtentsAt(10).x, 11.547f, 1e-3f);
    camera->SetPixelSize(300, 200);
    // The new viewport alone would give 300 / 200 = 1.5, but a set aspect wins until ResetAspect.
    EXPECT_FLOAT_EQ(camera->Aspect(), 2);
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.5f);
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndZIsTheDistanceInFront) {
    Transform* t = camera->GetTransform();
    t->SetPosition({0, 0, 0});
    // The quaternion takes w first, so this is the identity.
    t->SetRotation(Quaternion(1, 0, 0, 0)); // looking along +z
    Vector3 centre = camera->WorldToScreenPoint({0, 0, 5});
    ExpectNear(centre, {50, 100, 5});
    Vector3 upRight = camera->WorldToScreenPoint({1, 1, 5});
    EXPECT_GT(upRight.x, 50);
    EXPECT_GT(upRight.y, 100);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0); // behind the camera
    // Viewport x and y run from 0 to 1 across the picture, while z stays a distance in world
    // units.
    ExpectNear(camera->WorldToViewportPoint({0, 0, 7}), {0.5f, 0.5f, 7});
}

TEST_F(CameraTest, RayAndProjectionAgreeForATiltedTurnedCamera) {
    Transform* t = camera->GetTransform();
    t->SetPosition({3, 8, -6});
    t->SetEulerAngles({55, 30, 0});
    for (Vector3 screen : {Vector3{10, 20, 0}, Vector3{50, 100, 0}, Vector3{93, 177, 0}}) {
        Ray ray = camera->ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - t->Position(), t->Forward()), camera->nearClipPlane, 1e-4f);
        // Only x and y are compared with the pixel: the 12 units run along a slanted ray from the
        // near plane, so the depth is a different number.
        Vector3 projected = camera->WorldToScreenPoint(ray.GetPoint(12));
        EXPECT_NEAR(projected.x, screen.x, 0.01f);
        EXPECT_NEAR(projected.y, screen.y, 0.01f);
    }
}

TEST_F(CameraTest, ProjectionPutsTheClipPlanesAtTheDepthLimits) {
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 50;
    Transform* t = camera->GetTransform();
    Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    // Depth runs from -1 at the near plane to 1 at the far plane, and w carries the distance in
    // front of the camera.
    for (auto [distance, depth] : {std::pair{0.5f, -1.0f}, std::pair{50.0f, 1.0f}}) {
        glm::vec4 clip = viewProjection * glm::vec4(t->Position() + t->Forward() * distance, 1);
        EXPECT_NEAR(clip.w, distance, 1e-4f);
        EXPECT_NEAR(clip.z / clip.w, depth, 1e-4f);
    }
    // A scaled camera object does not stretch the view.
    t->SetLocalScale({3, 3, 3});
    // The depth is the telling part here: a scale of 3 taken into the view would shrink x, y and
    // depth alike, leaving the pixel unchanged but giving 3.33 instead of 10.
    ExpectNear(camera->WorldToScreenPoint({2.887f, 0, 5.774f}), {100, 200, 10}, 0.02f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr); // not tagged
    auto* second = GameObject::Create("second")->AddComponent<Camera>();
    auto* third = GameObject::Create("third")->AddComponent<Camera>();
    second->GetGameObject()->SetTag("MainCamera");
    third->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), second);
    // Disabling the component and deactivating its object are tried separately, as either must
    // take a camera out of the choice.
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), third);
    third->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
} // namespace umbra
