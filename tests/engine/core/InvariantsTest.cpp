#include "engine/core/Invariants.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/nav/NavTestLevels.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <optional>
#include <random>
#include <vector>

namespace umbra::test {
namespace {

using InvariantsTest = EngineFixture;

int Broken(const Engine& engine) {
    return invariants::CheckAll(engine);
}

// Reparenting, activation and destruction in any order, across frames, leave every link and active
// flag of the tree as a fresh walk of it would have them.
TEST_F(InvariantsTest, AShuffledTreeKeepsItsLinksAndActiveFlags) {
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 12; ++i)
        objects.push_back(GameObject::Create("object" + std::to_string(i)));
    std::mt19937 dice(7);
    auto any = [&]() -> GameObject* { return objects[dice() % objects.size()].Get(); };
    for (int step = 0; step < 400; ++step) {
        GameObject* a = any();
        GameObject* b = any();
        switch (dice() % 5) {
        case 0:
        case 1:
            // Under one of its own descendants a parent is refused with an error; that is not this test.
            if (a != b && !b->GetTransform()->IsChildOf(a->GetTransform()))
                a->GetTransform()->SetParent(b->GetTransform(), dice() % 2 == 0);
            break;
        case 2:
            a->SetActive(!a->ActiveSelf());
            break;
        case 3:
            a->GetTransform()->SetParent(nullptr);
            break;
        case 4:
            // A destroyed object takes its children with it; every slot gets a new root object.
            engine->Destroy(a);
            Frames(1);
            for (Ref<GameObject>& slot : objects)
                if (!slot) slot = GameObject::Create("object" + std::to_string(step));
            break;
        }
        if (step % 7 == 0) Frames(1);
        ASSERT_EQ(Broken(*engine), 0) << "step " << step;
    }
}

TEST_F(InvariantsTest, ABodyOutOfStepWithItsTransformIsReported) {
    BoxCollider* crate = Wall("crate", {1, 0, 1}, {1, 1, 1});
    Frames(1);
    EXPECT_EQ(Broken(*engine), 0);
    crate->GetTransform()->SetPosition({3, 0, 2});
    EXPECT_EQ(Broken(*engine), 0) << "a move the world was told of waits for the next step";
    Frames(1);
    EXPECT_EQ(Broken(*engine), 0);
    crate->SetEnabled(false);
    EXPECT_EQ(Broken(*engine), 0) << "a disabled collider leaves the world";
    crate->SetEnabled(true);
    Frames(1);

    // Box2D moving a body by itself (a contact's push, say) would leave it where no transform is.
    engine->Service<PhysicsWorld>().Find(crate)->body->SetTransform(b2Vec2(5, 5), 0);
    ExpectLoggedError outOfStep(
        "the Box2D body of the collider on 'crate' is not where its transform puts it");
    EXPECT_EQ(Broken(*engine), 1);
}

// The same break after a frame: an engine started in a validating run reports it by itself, one
// started without the switch says nothing.
TEST_F(InvariantsTest, AValidatingRunChecksAfterEveryFrame) {
    for (const char* validating : {"1", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(validating ? "UMBRA_VALIDATE=1" : "no UMBRA_VALIDATE");
        {
            ScopedEnvironment run("UMBRA_VALIDATE", validating);
            StartEngine();
        }
        BoxCollider* crate = Wall("crate", {1, 0, 1}, {1, 1, 1});
        Frames(1);
        std::optional<ExpectLoggedError> reported;
        if (validating)
            reported.emplace("the Box2D body of the collider on 'crate' is not where its transform puts it");
        engine->Service<PhysicsWorld>().Find(crate)->body->SetTransform(b2Vec2(5, 5), 0);
        // Rendering and destruction come after the fixed steps, so the body stays out of step to the end.
        engine->Tick(0.0f);
    }
}

TEST_F(InvariantsTest, AgentsWalkingAMeshStandOnItAndLeaveTheCrowdWithIt) {
    NavigationWorld& world = engine->Service<NavigationWorld>();
    ASSERT_TRUE(world.Build(WallLevel(), LevelSettings()));
    std::vector<NavMeshAgent*> agents;
    for (float z : {-2.0f, 0.0f, 2.0f}) {
        GameObject* guard = GameObject::Create("guard");
        guard->GetTransform()->SetPosition({-3, 0, z});
        agents.push_back(guard->AddComponent<NavMeshAgent>());
    }
    for (NavMeshAgent* agent : agents)
        ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        ASSERT_EQ(Broken(*engine), 0) << "frame " << frame;
    }
    agents[1]->SetEnabled(false);
    world.Clear();
    EXPECT_EQ(Broken(*engine), 0);
    ASSERT_TRUE(world.Build(WallLevel(), LevelSettings()));
    agents[1]->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Broken(*engine), 0);
    EXPECT_TRUE(agents[1]->IsOnNavMesh());
}

} // namespace
} // namespace umbra::test
