/*
 * Checks rotation maths and the transform hierarchy against placements worked out by hand. The
 * MathTest cases need no engine; the others create game objects and so run on the engine fixture.
 * Placement tests set one side of the world/local pair and read the other, so a wrong order of
 * scale, rotation and translation shows up as a wrong number. The parameterised cache test reads a
 * leaf, changes something above it and reads it again, which catches stale values.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <functional>

namespace umbra {
namespace {

using TransformTest = test::EngineFixture;

// Compares each component within 1e-4, as the trigonometry leaves small rounding errors. Angles
// are compared as plain numbers, so 359.9999 does not pass for 0.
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
    // A quaternion product applies its rightmost factor first, so this rolls by 10 about z,
    // pitches by 20 about x and then yaws by 30 about y. Another order would give a different
    // rotation for the same three angles.
    Quaternion composed = math::AngleAxis(30, math::Up) * math::AngleAxis(20, math::Right) * math::AngleAxis(10, math::Forward);
    EXPECT_LT(math::Angle(math::Euler({20, 30, 10}), composed), 1e-3f);
}

TEST(MathTest, EulerAnglesReadBackInZeroTo360) {
    // At a pitch of 90, yaw and roll turn about the same axis, so many triples describe one
    // rotation; {90, 45, 0} pins the answer that puts the whole turn in yaw. Negative angles come
    // back with 360 added, -90 as 270.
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
    // A zero vector has no heading; the result must then leave forward where it was.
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
    // World to local undoes the parent in reverse: (10, 4, 5) minus its position is (0, 4, 0), the
    // turn about y leaves that alone, and halving gives (0, 2, 0).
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
    // With true the world position stays and the local one is recomputed, 1 - 5 = -4. With false,
    // below, the local -4 is kept and, with no parent left, becomes the world position.
    b->GetTransform()->SetParent(a->GetTransform(), true);
    ExpectNear(b->GetTransform()->Position(), {1, 0, 0});
    ExpectNear(b->GetTransform()->LocalPosition(), {-4, 0, 0});
    b->GetTransform()->SetParent(nullptr, false);
    ExpectNear(b->GetTransform()->Position(), {-4, 0, 0});
}

// A chain root (10, 0, 0) > middle (local 0, 0, 2) > leaf (local 1, 0, 0) whose world placement was
// read, and so cached, before one of its ancestors changes.
struct AncestorChange {
    const char* name;
    std::function<void(Transform& root, Transform& middle)> change;
    Vector3 leafPosition;
    Vector3 leafForward;
    Vector3 leafScale;
};

class TransformCacheTest : public TransformTest, public testing::WithParamInterface<AncestorChange> {};

TEST_P(TransformCacheTest, ALeafSeesEveryChangeOfItsAncestors) {
    Transform* root = GameObject::Create("root")->GetTransform();
    root->SetPosition({10, 0, 0});
    Transform* middle = GameObject::Create("middle", root)->GetTransform();
    middle->SetLocalPosition({0, 0, 2});
    Transform* leaf = GameObject::Create("leaf", middle)->GetTransform();
    leaf->SetLocalPosition({1, 0, 0});
    // These reads matter beyond their checks: they fill the cached values that the change has to
    // invalidate.
    ExpectNear(leaf->Position(), {11, 0, 2});
    ExpectNear(leaf->Forward(), {0, 0, 1});
    ExpectNear(leaf->LossyScale(), {1, 1, 1});

    GetParam().change(*root, *middle);
    ExpectNear(leaf->Position(), GetParam().leafPosition);
    ExpectNear(leaf->Forward(), GetParam().leafForward);
    ExpectNear(leaf->LossyScale(), GetParam().leafScale);
    ExpectNear(leaf->TransformPoint({0, 0, 0}), GetParam().leafPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransformCacheTest,
    testing::Values(
        AncestorChange{"RootMoves",
                       [](Transform& root, Transform&) {
                           root.SetLocalPosition({0, 0, 0});
                       },
                       {1, 0, 2},
                       {0, 0, 1},
                       {1, 1, 1}},
        AncestorChange{"MiddleTurns",
                       [](Transform&, Transform& middle) {
                           // The middle stays at (10, 0, 2); its yaw turns the leaf's offset (1,
                           // 0, 0) into (0, 0, -1), hence z = 1.
                           middle.SetLocalEulerAngles({0, 90, 0});
                       },
                       {10, 0, 1},
                       {1, 0, 0},
                       {1, 1, 1}},
        AncestorChange{"RootScales",
                       [](Transform& root, Transform&) {
                           // The root's scale stretches the offsets below it but not its own
                           // position: x = 10 + 2 * 1, z = 2 * 2.
                           root.SetLocalScale({2, 2, 2});
                       },
                       {12, 0, 4},
                       {0, 0, 1},
                       {2, 2, 2}},
        AncestorChange{"MiddleMovesInWorldSpace",
                       [](Transform&, Transform& middle) {
                           middle.SetPosition({0, 0, 0});
                       },
                       {1, 0, 0},
                       {0, 0, 1},
                       {1, 1, 1}},
        AncestorChange{"MiddleGetsAnotherParent",
                       [](Transform&, Transform& middle) {
                           Transform* other = GameObject::Create("other")->GetTransform();
                           other->SetPosition({0, 5, 0});
                           other->SetLocalScale({1, 3, 1});
                           // The middle keeps its local (0, 0, 2), so the leaf lands at (0, 5, 0)
                           // + (0, 0, 2) + (1, 0, 0). The y scale of 3 moves nothing, as both
                           // offsets have y = 0.
                           middle.SetParent(other, false);
                       },
                       {1, 5, 2},
                       {0, 0, 1},
                       {1, 3, 1}},
        AncestorChange{"MiddleLeavesItsParent",
                       [](Transform&, Transform& middle) { middle.SetParent(nullptr, false); },
                       {1, 0, 2},
                       {0, 0, 1},
                       {1, 1, 1}},
        AncestorChange{"RootGetsAParentThatMoves",
                       [](Transform& root, Transform&) {
                           Transform* top = GameObject::Create("top")->GetTransform();
                           root.SetParent(top, true);
                           // The move comes after the attachment, so it has to reach the leaf
                           // through a link that did not exist when the leaf was cached.
                           top->SetPosition({0, 3, 0});
                       },
                       {11, 3, 2},
                       {0, 0, 1},
                       {1, 1, 1}},
        AncestorChange{"MiddleTransformIsReplacedThenMoves",
                       [](Transform&, Transform& middle) {
                           // The move goes through the component AddComponent returns, not through
                           // `middle`, and the leaf must follow that new transform: (10, 0, 0) +
                           // (0, 0, 4) + (1, 0, 0).
                           middle.GetGameObject()->AddComponent<RectTransform>()->SetLocalPosition({0, 0, 4});
                       },
                       {11, 0, 4},
                       {0, 0, 1},
                       {1, 1, 1}}),
    [](const testing::TestParamInfo<AncestorChange>& c) { return std::string(c.param.name); });

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->GetTransform());
    test::ExpectLoggedError expected("cannot become a child");
    // b is already below a, so accepting this would close a loop in the hierarchy. The refusal
    // logs and leaves a without a parent.
    a->GetTransform()->SetParent(b->GetTransform());
    EXPECT_EQ(a->GetTransform()->Parent(), nullptr);
}

TEST_F(TransformTest, FindsChildrenBySlashSeparatedPath) {
    GameObject* root = GameObject::Create("root");
    GameObject* panel = GameObject::Create("Panel", root->GetTransform());
    GameObject* button = GameObject::Create("btnStart", panel->GetTransform());
    // The path starts below the transform it is asked of, whereas the engine's own Find, below,
    // includes the root's name. FindDeep takes a bare name and looks past the direct children.
    EXPECT_EQ(root->GetTransform()->Find("Panel/btnStart"), button->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("Panel/missing"), nullptr);
    EXPECT_EQ(root->GetTransform()->FindDeep("btnStart"), button->GetTransform());
    EXPECT_EQ(engine->Find("root/Panel/btnStart"), button);
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
    GameObject* a = GameObject::Create("a");
    a->GetTransform()->SetPosition({1, 0, 1});
    // The argument is a world point, not a direction: from (1, 0, 1) the target lies (0, 0, -5)
    // away, which normalises to (0, 0, -1).
    a->GetTransform()->LookAt({1, 0, -4});
    ExpectNear(a->GetTransform()->Forward(), {0, 0, -1});
}

} // namespace
} // namespace umbra
