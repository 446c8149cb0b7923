#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

using TransformTest = test::EngineFixture;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(MathTest, YawTurnsForwardTowardsPositiveX) {
    ExpectNear(math::Euler({0, 90, 0}) * math::Forward, {1, 0, 0});
    ExpectNear(math::Euler({0, 30, 0}) * math::Forward, {0.5f, 0, 0.8660254f});
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    Quaternion composed = math::AngleAxis(30, math::Up) * math::AngleAxis(20, math::Right) * math::AngleAxis(10, math::Forward);
    EXPECT_LT(math::Angle(math::Euler({20, 30, 10}), composed), 1e-3f);
}

TEST(MathTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, -90, 0}, {0, 270, 0}}, {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
        {{90, 45, 0}, {90, 45, 0}}, {{0, 360, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        Vector3 e = math::EulerAngles(math::Euler(c.in));
        ExpectNear(e, c.out);
        // Whatever the representation, it must describe the same rotation.
        EXPECT_LT(math::Angle(math::Euler(e), math::Euler(c.in)), 1e-2f);
    }
}

TEST(MathTest, LookRotationLooksAlongForward) {
    Vector3 direction = glm::normalize(Vector3(1, 0, 1));
    ExpectNear(math::LookRotation(direction) * math::Forward, direction);
    ExpectNear(math::EulerAngles(math::LookRotation(direction)), {0, 45, 0});
    ExpectNear(math::LookRotation({0, 0, 0}) * math::Forward, math::Forward);
}

TEST_F(TransformTest, WorldAndLocalRoundTripThroughARotatedScaledParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({10, 0, 5});
    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    child->GetTransform()->SetLocalPosition({0, 0, 1});

    // Forward of the parent is +x; two units of scale.
    ExpectNear(child->GetTransform()->Position(), {12, 0, 5});
    child->GetTransform()->SetPosition({10, 4, 5});
    ExpectNear(child->GetTransform()->LocalPosition(), {0, 2, 0});
    ExpectNear(parent->GetTransform()->InverseTransformPoint(parent->GetTransform()->TransformPoint({1, 2, 3})), {1, 2, 3});

    child->GetTransform()->SetEulerAngles({0, 180, 0});
    ExpectNear(child->GetTransform()->LocalEulerAngles(), {0, 90, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalOnRequest) {
    GameObject* a = GameObject::Create("a");
    a->GetTransform()->SetPosition({5, 0, 0});
    GameObject* b = GameObject::Create("b");
    b->GetTransform()->SetPosition({1, 0, 0});
    b->GetTransform()->SetParent(a->GetTransform(), true);
    ExpectNear(b->GetTransform()->Position(), {1, 0, 0});
    ExpectNear(b->GetTransform()->LocalPosition(), {-4, 0, 0});
    b->GetTransform()->SetParent(nullptr, false);
    ExpectNear(b->GetTransform()->Position(), {-4, 0, 0});
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->GetTransform());
    log::Capture capture;
    a->GetTransform()->SetParent(b->GetTransform());
    EXPECT_EQ(a->GetTransform()->Parent(), nullptr);
    EXPECT_TRUE(capture.Contains("cannot become a child"));
}

TEST_F(TransformTest, FindsChildrenBySlashSeparatedPath) {
    GameObject* root = GameObject::Create("root");
    GameObject* panel = GameObject::Create("Panel", root->GetTransform());
    GameObject* button = GameObject::Create("btnStart", panel->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("Panel/btnStart"), button->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("Panel/missing"), nullptr);
    EXPECT_EQ(root->GetTransform()->FindDeep("btnStart"), button->GetTransform());
    EXPECT_EQ(engine->Find("root/Panel/btnStart"), button);
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
    GameObject* a = GameObject::Create("a");
    a->GetTransform()->SetPosition({1, 0, 1});
    a->GetTransform()->LookAt({1, 0, -4});
    ExpectNear(a->GetTransform()->Forward(), {0, 0, -1});
}

} // namespace
} // namespace umbra
