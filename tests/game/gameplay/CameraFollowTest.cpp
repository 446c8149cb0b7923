/*
 * Checks how the camera frames a level: it stands at the target plus an offset and is then shifted
 * so that the ground it sees stays within a rectangle widened by margins. The fixture's camera
 * looks straight down from a known height, which reduces the expected positions to two
 * half-extents of its view. Frame hands the target, two corners and the ground to Init, and tests
 * read the camera's place at once or after some frames.
 */
#include "game/gameplay/CameraFollow.h"

#include "engine/core/Log.h"
#include "game/gameplay/GameToolCamera.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

namespace umbra::test {
namespace {

// tan(30 degrees) x 10: half the depth a 60 degree camera sees from 10 above the ground.
constexpr float HalfDepth = 5.7735f;
// Half the width seen on the ground: 5.7735 x 0.5 = 2.88675, the aspect being width over height.
constexpr float HalfWidth = HalfDepth * 0.5f; // aspect 0.5

// A camera looking straight down from 10 above its target, as a portrait phone shows a level.
class CameraFollowTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* cameraObject = GameObject::Create("GameCamera");
        // Pitched by 90 degrees the camera looks down with the top of its picture towards +z, so
        // view depth runs along z and width along x.
        cameraObject->GetTransform()->SetEulerAngles({90, 0, 0});
        camera = cameraObject->AddComponent<Camera>();
        camera->fieldOfView = 60;
        camera->SetAspect(0.5f);
        follow = cameraObject->AddComponent<CameraFollow>();
        // The height must stay 10 for HalfDepth and HalfWidth to hold.
        follow->posOff = {0, 10, 0};
    }
    Transform* Point(const char* name, Vector3 at) {
        Transform* t = GameObject::Create(name)->GetTransform();
        t->SetPosition(at);
        return t;
    }
    // The margin is set before Init because Init frames at once and would otherwise use the old
    // one. The ground lies at height 0.
    void Frame(Vector3 targetAt, Vector3 lowCorner, Vector3 highCorner, Vector2 margin) {
        follow->wallOff = margin;
        follow->Init(Point("Target", targetAt), Point("LeftBottom", lowCorner), Point("RightTop", highCorner),
                     Point("Plane", {0, 0, 0}));
    }
    Vector3 CameraAt() const { return follow->GetTransform()->Position(); }

    Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, ViewCornersOfACameraLookingStraightDown) {
    Transform* pose = Point("Pose", {0, 10, 0});
    pose->SetEulerAngles({90, 0, 0});
    auto corners = GameTool::GetCameraFovPositionByDistance(*camera, 10, *pose);
    // The corners come in the order far left, far right, near left, near right, where far means
    // +z.
    const Vector3 expected[4] = {{-HalfWidth, 0, HalfDepth},
                                 {HalfWidth, 0, HalfDepth},
                                 {-HalfWidth, 0, -HalfDepth},
                                 {HalfWidth, 0, -HalfDepth}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << "corner " << i;
        EXPECT_NEAR(corners[i].z, expected[i].z, 1e-3f) << "corner " << i;
    }
}

// The first members are the input and camera is the expected position. The name becomes part of
// the test's name, so it must be unique and hold no spaces.
struct FramingCase {
    const char* name;
    Vector3 target, lowCorner, highCorner;
    Vector2 margin;
    Vector3 camera;
};

class CameraFramingTest : public CameraFollowTest, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(CameraFramingTest, KeepsTheViewInsideTheMargins) {
    const FramingCase& c = GetParam();
    Frame(c.target, c.lowCorner, c.highCorner, c.margin);
    // Read without running a frame, so this checks the framing done by Init itself.
    EXPECT_NEAR(CameraAt().x, c.camera.x, 1e-3f);
    EXPECT_NEAR(CameraAt().y, c.camera.y, 1e-3f);
    EXPECT_NEAR(CameraAt().z, c.camera.z, 1e-3f);
}

// With the target at x = 0 the view spans -2.88675 to 2.88675. A left edge at -2 pushes the camera
// right by 0.88675, which is HalfWidth - 2; a margin of 1 moves that edge to -3 and no push is
// needed. In the upper right case the limits are 10.5 and 11, giving x = 7.61325 and z = 5.2265. A
// view too large for the rectangle cannot satisfy both sides: the left edge wins in width and the
// far edge in depth, where 2 - 5.7735 gives z = -3.7735.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFramingTest,
    ::testing::Values(
        FramingCase{"InsideStaysOnTheOffset", {1, 0, 2}, {-10, 0, -10}, {10, 0, 10}, {0, 0}, {1, 10, 2}},
        FramingCase{
            "LeftEdgeMovesRight", {0, 0, 0}, {-2, 0, -10}, {10, 0, 10}, {0, 0}, {HalfWidth - 2, 10, 0}},
        FramingCase{"MarginLetsTheViewPastTheEdge", {0, 0, 0}, {-2, 0, -10}, {10, 0, 10}, {1, 0}, {0, 10, 0}},
        FramingCase{"UpperRightCornerTouchesTheMargins",
                    {9, 0, 9},
                    {-10, 0, -10},
                    {10, 0, 10},
                    {0.5f, 1},
                    {10.5f - HalfWidth, 10, 11 - HalfDepth}},
        FramingCase{"LowerLeftMovesRightAndFar",
                    {-9, 0, -9},
                    {-10, 0, -10},
                    {10, 0, 10},
                    {0, 0},
                    {-10 + HalfWidth, 10, -10 + HalfDepth}},
        FramingCase{"WiderThanTheRectangleKeepsToTheLeft",
                    {0, 0, 0},
                    {-1, 0, -10},
                    {1, 0, 10},
                    {0, 0},
                    {HalfWidth - 1, 10, 0}},
        FramingCase{"DeeperThanTheRectangleKeepsToTheFar",
                    {0, 0, 0},
                    {-10, 0, -2},
                    {10, 0, 2},
                    {0, 0},
                    {0, 10, 2 - HalfDepth}}),
    [](const ::testing::TestParamInfo<FramingCase>& param) { return std::string(param.param.name); });

TEST_F(CameraFollowTest, ReframesOnlyWhenTheTargetMoves) {
    Frame({3, 0, 0}, {-10, 0, -10}, {10, 0, 10}, {0, 0});
    Transform* target = follow->Target.Get();
    Frames(1);
    // Far from any place framing could give here, so a needless reframe would show at once.
    follow->GetTransform()->SetPosition({50, 50, 50}); // a camera left alone stays where it is put
    Frames(2);
    EXPECT_NEAR(CameraAt().x, 50, 1e-4f);
    // The view around (4, 1) reaches x = 6.88675 and z = 6.7735, inside the rectangle, so the
    // result is plainly target plus offset.
    target->SetPosition({4, 0, 1});
    Frames(1);
    EXPECT_NEAR(CameraAt().x, 4, 1e-4f);
    EXPECT_NEAR(CameraAt().y, 10, 1e-4f);
    EXPECT_NEAR(CameraAt().z, 1, 1e-4f);
}

TEST_F(CameraFollowTest, EveryLevelReusesOneCandidatePose) {
    Frame({0, 0, 0}, {-10, 0, -10}, {10, 0, 10}, {0, 0});
    Transform* first = follow->preTemp.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->Name(), "PreCameraTemp");
    EXPECT_EQ(first->Parent(), nullptr);
    // This call makes new target, corner and ground objects, so the candidate pose is the one
    // thing expected to carry over.
    Frame({5, 0, 5}, {-10, 0, -10}, {10, 0, 10}, {0, 0});
    EXPECT_EQ(follow->preTemp.Get(), first);
    int poses = 0;
    // Searches the whole scene by name, because a second pose could exist even while preTemp still
    // points at the first.
    for (Transform* t : engine->FindObjectsOfType<Transform>())
        poses += t->GetGameObject()->Name() == "PreCameraTemp";
    EXPECT_EQ(poses, 1) << "one pose for both levels";
}

TEST_F(CameraFollowTest, MissingGroundIsReportedAndTheCameraStays) {
    // Differs from what framing would give: the target at 0 and the left edge at -1 would put x at
    // 1.88675.
    follow->GetTransform()->SetPosition({7, 7, 7});
    ExpectLoggedError expected("cannot frame");
    follow->Init(Point("Target", {0, 0, 0}), Point("LeftBottom", {-1, 0, -1}), Point("RightTop", {1, 0, 1}),
                 nullptr);
    // Runs later updates too, so the camera must stay put after Init as well as during it.
    Frames(2);
    EXPECT_NEAR(CameraAt().x, 7, 1e-5f);
}

} // namespace
} // namespace umbra::test
