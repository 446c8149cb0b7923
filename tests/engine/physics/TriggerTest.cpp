/*
 * Checks when the physics world tells two overlapping colliders about each other: one enter on
 * arrival, then one stay per fixed step, on both objects. The fixture puts a still trigger box at
 * the origin and a guard at z -5. A test moves or switches one of them, ticks the engine by 0.02
 * seconds for each step it wants, and reads what the TriggerLog behaviours wrote. Taking a log
 * also empties it, so a check covers only what came since that log was last taken. Some tests hang
 * a hook on the box that destroys, disables, throws or starts a service while the step is running.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace umbra {
namespace {

using test::Placed;
using test::Wall;

// Writes every trigger moment of its object as "enter Other" / "stay Other".
class TriggerLog : public Behaviour {
public:
    void OnTriggerEnter(Collider* other) override {
        // Written before the hook runs, so the moment is kept even if onEnter throws, and the name
        // is read while the other object still exists.
        moments.push_back("enter " + other->GetGameObject()->Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider* other) override {
        moments.push_back("stay " + other->GetGameObject()->Name());
    }
    std::vector<std::string> Take() { return std::exchange(moments, {}); }

    std::vector<std::string> moments;
    std::function<void(Collider*)> onEnter;
};

using Moments = std::vector<std::string>;

// A static trigger box at the origin and a moving guard outside it.
class Triggers : public ::testing::Test {
protected:
    void SetUp() override {
        // A size of 2 reaches from -1 to 1 on each axis: a guard at z 0.5 is inside, one at z -5
        // is outside.
        box = Wall("Box", {0, 0, 0}, {2, 2, 2}, "Untagged");
        box->isTrigger = true;
        boxLog = box->GetGameObject()->AddComponent<TriggerLog>();
        GameObject* guardObject = Placed("Guard", outside, 0, "Enemy");
        guardObject->AddComponent<Rigidbody>();
        guard = guardObject->AddComponent<CapsuleCollider>();
        guard->center = {0, 1, 0};
        guardLog = guardObject->AddComponent<TriggerLog>();
    }
    void MoveGuard(Vector3 to) { guard->GetTransform()->SetPosition(to); }

    Engine engine;
    Vector3 outside{0, 0, -5};
    BoxCollider* box = nullptr;
    CapsuleCollider* guard = nullptr;
    TriggerLog* boxLog = nullptr;
    TriggerLog* guardLog = nullptr;
};

TEST_F(Triggers, EnterOnceThenStayEveryFixedStepOnBothObjects) {
    engine.Tick(0.02f);
    EXPECT_EQ(boxLog->Take(), Moments{});

    MoveGuard({0, 0, 0.5f});
    engine.Tick(0.02f);
    EXPECT_EQ(boxLog->Take(), Moments{"enter Guard"});
    EXPECT_EQ(guardLog->Take(), Moments{"enter Box"});

    engine.Tick(0.06f); // three fixed steps in one frame
    EXPECT_EQ(boxLog->Take(), (Moments{"stay Guard", "stay Guard", "stay Guard"}));
    EXPECT_EQ(guardLog->Take(), (Moments{"stay Box", "stay Box", "stay Box"}));

    // TriggerLog records no exit, so leaving shows only as two steps without a stay.
    MoveGuard(outside);
    engine.Tick(0.04f);
    EXPECT_EQ(boxLog->Take(), Moments{});
    EXPECT_EQ(engine.Service<PhysicsWorld>().ColliderCount(), 2u);

    MoveGuard({0.9f, 0, 0}); // overlapping at the edge only
    engine.Tick(0.02f);
    // Leaving ended the pair, so coming back counts as an enter and not as another stay.
    EXPECT_EQ(boxLog->Take(), Moments{"enter Guard"});
}

TEST_F(Triggers, OnlyPairsWithATriggerAndAMovingBodyMeet) {
    box->isTrigger = false;
    MoveGuard({0, 0, 0});
    // A static trigger overlapping static walls: nothing moves them into each other.
    auto* zone = Wall("Zone", {0, 0, 0}, {1, 1, 1}, "Untagged");
    zone->isTrigger = true;
    auto* zoneLog = zone->GetGameObject()->AddComponent<TriggerLog>();
    engine.Tick(0.04f);
    // The box overlaps both others and still hears nothing: with the guard there is no trigger in
    // the pair, with the zone there is no moving body.
    EXPECT_EQ(boxLog->Take(), Moments{});
    EXPECT_EQ(zoneLog->Take(), (Moments{"enter Guard", "stay Guard"}));

    // The flag takes effect at the next step without the guard moving.
    box->isTrigger = true;
    engine.Tick(0.02f);
    // The zone is absent from the log although two triggers now overlap, because neither of them
    // has a rigidbody.
    EXPECT_EQ(boxLog->Take(), Moments{"enter Guard"});
}

TEST_F(Triggers, ResizingOrMovingATriggerAroundAGuardInsideDoesNotEnterAgain) {
    MoveGuard({0, 0, 0});
    engine.Tick(0.02f);
    boxLog->Take();
    // The box now spans -1.3 to 1.7 in x and -1.5 to 1.5 in z. The guard at the origin never left
    // it, so the pair must survive the change of shape.
    box->size = {3, 2, 3};
    box->GetTransform()->SetPosition({0.2f, 0, 0});
    engine.Tick(0.02f);
    EXPECT_EQ(boxLog->Take(), Moments{"stay Guard"});
}

TEST_F(Triggers, DisabledCollidersAndBehavioursGetNoMoments) {
    MoveGuard({0, 0, 0});
    engine.Tick(0.02f);
    guardLog->SetEnabled(false);
    engine.Tick(0.02f);
    // Only the guard's own log falls silent when it is disabled; its collider still takes part, so
    // the box gets its stay.
    EXPECT_EQ(guardLog->Take(), Moments{"enter Box"});
    EXPECT_EQ(boxLog->Take(), (Moments{"enter Guard", "stay Guard"}));

    guard->SetEnabled(false);
    engine.Tick(0.04f);
    EXPECT_EQ(boxLog->Take(), Moments{});
    // Back while still inside: a new arrival.
    guard->SetEnabled(true);
    engine.Tick(0.02f);
    EXPECT_EQ(boxLog->Take(), Moments{"enter Guard"});

    guard->GetGameObject()->SetActive(false);
    engine.Tick(0.02f);
    EXPECT_EQ(boxLog->Take(), Moments{});
}

TEST_F(Triggers, RemovingTheRigidbodyMakesTheGuardStatic) {
    MoveGuard({0, 0, 0});
    engine.Tick(0.02f);
    boxLog->Take();
    // The guard stands still from here on, inside the box. Without an active body that is not
    // enough for a stay.
    guard->AttachedRigidbody()->SetEnabled(false);
    engine.Tick(0.02f);
    EXPECT_EQ(boxLog->Take(), Moments{});
}

// Guards are moved by their agents and tweens; trigger boxes must see them without a rigidbody.
TEST_F(Triggers, AColliderMovedByItsTransformMeetsTriggersWithoutARigidbody) {
    guard->AttachedRigidbody()->SetEnabled(false);
    GameObject* holder = Placed("Holder", outside);
    guard->GetTransform()->SetParent(holder->GetTransform());
    engine.Tick(0.02f);
    // The holder starts where the guard stands, so this carries the guard from z -5 to 0.5 without
    // a call on the guard's own transform.
    holder->GetTransform()->SetPosition({0, 0, 0.5f});
    engine.Tick(0.02f);
    EXPECT_EQ(boxLog->Take(), Moments{"enter Guard"});
    EXPECT_EQ(guardLog->Take(), Moments{"enter Box"});
}

TEST_F(Triggers, AnObjectDestroyedByAHookLeavesCleanly) {
    // The guard goes away while its own pair is being reported. After the tick only the box's log
    // is read, since guard and guardLog belonged to the destroyed object.
    boxLog->onEnter = [](Collider* other) { Engine::Current().Destroy(other->GetGameObject()); };
    MoveGuard({0, 0, 0});
    engine.Tick(0.02f);
    EXPECT_EQ(boxLog->Take(), Moments{"enter Guard"});
    engine.Tick(0.06f);
    EXPECT_EQ(boxLog->Take(), Moments{});
    EXPECT_EQ(engine.Service<PhysicsWorld>().ColliderCount(), 1u);
}

TEST_F(Triggers, AHookDisablingTheOtherColliderStopsItsMomentsAtOnce) {
    boxLog->onEnter = [](Collider* other) { other->SetEnabled(false); };
    MoveGuard({0, 0, 0});
    engine.Tick(0.02f);
    EXPECT_EQ(boxLog->Take(), Moments{"enter Guard"});
    // The guard's behaviour is still enabled; it hears nothing because the box was told first and
    // its hook had already switched the guard's collider off.
    EXPECT_EQ(guardLog->Take(), Moments{});
}

// Trigger hooks run inside the physics service's step, where reaching a service for the first time grows
// the engine's list of services.
struct LateService : EngineService {
    // Ranked right after the physics step, so a service created during that step can still run in
    // the same fixed step.
    static constexpr ServiceRanks Ranks{.fixedStep = rank::PhysicsStep + 1};
    int steps = 0;
    void OnFixedStep(float) override { ++steps; }
};

TEST_F(Triggers, AHookMayStartAnotherService) {
    boxLog->onEnter = [](Collider*) { Engine::Current().Service<LateService>(); };
    MoveGuard({0, 0, 0});
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    // One step from the tick in which the hook created the service and one from the next. Asking
    // again must return the same service, or the count would start over.
    EXPECT_EQ(engine.Service<LateService>().steps, 2);
}

TEST_F(Triggers, AFailingHookIsLoggedAndTheOthersStillRun) {
    boxLog->onEnter = [](Collider*) { throw std::runtime_error("boom"); };
    test::ExpectLoggedError expected("OnTriggerEnter of 'Box' failed: boom");
    MoveGuard({0, 0, 0});
    engine.Tick(0.02f);
    // The box's hook threw first, yet the other side of the same pair is still told.
    EXPECT_EQ(guardLog->Take(), Moments{"enter Box"});
}

} // namespace
} // namespace umbra
