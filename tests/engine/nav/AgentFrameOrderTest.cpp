// Where the agents' step falls in a frame: after Update, before routines and tweens.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/nav/NavTestLevels.h"

#include <gtest/gtest.h>

namespace umbra {
namespace {

constexpr float Frame = 0.02f;

// Writes down the agent's x as each moment of the frame sees it.
class PositionProbe : public Behaviour {
public:
    float inUpdate = 0, inRoutine = 0, inLateUpdate = 0;

    void Start() override { StartRoutine(Watch()); }
    void Update() override { inUpdate = X(); }
    void LateUpdate() override { inLateUpdate = X(); }

private:
    Routine Watch() {
        while (true) {
            inRoutine = X();
            co_yield Wait::Frame();
        }
    }
    float X() const { return GetTransform()->Position().x; }
};

class AgentFrameOrderTest : public test::NavLevel {
protected:
    void SetUp() override {
        // Tweens made first are called first within a phase; the agents' step must not depend on that.
        engine.Service<TweenManager>();
        Load(test::OpenGround());
        GameObject* object = engine.CreateGameObject("Guard");
        object->GetTransform()->SetPosition({-8, 0, 0});
        agent = object->AddComponent<NavMeshAgent>();
        ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    }
    NavMeshAgent* agent = nullptr;
};

TEST_F(AgentFrameOrderTest, RoutinesAndLateUpdatesSeeThisFramesStepAndUpdatesTheLastOne) {
    auto* probe = agent->GetGameObject()->AddComponent<PositionProbe>();
    for (int i = 0; i < 30; ++i)
        engine.Tick(Frame);
    ASSERT_GT(glm::length(agent->Velocity()), 1.0f) << "walking";
    float before = agent->GetTransform()->Position().x;
    engine.Tick(Frame);
    EXPECT_EQ(probe->inUpdate, before);
    EXPECT_GT(probe->inRoutine, before);
    EXPECT_EQ(probe->inRoutine, probe->inLateUpdate);
}

TEST_F(AgentFrameOrderTest, ARotationTweenHasTheLastWordOverTheAgentsOwnTurning) {
    for (int i = 0; i < 60; ++i)
        engine.Tick(Frame);
    Transform* transform = agent->GetTransform();
    ASSERT_NEAR(transform->EulerAngles().y, 90.0f, 1.0f) << "facing its way along x";
    // A guard walking along x turns to face z: the agent would turn it back every frame it walks.
    const Quaternion facingZ(1, 0, 0, 0);
    Tween turn = Tweens::Rotate(transform, facingZ, 5 * Frame).SetEase(Ease::Linear);
    float previous = math::Angle(transform->Rotation(), facingZ);
    while (turn.IsActive()) {
        engine.Tick(Frame);
        float now = math::Angle(transform->Rotation(), facingZ);
        EXPECT_LT(now, previous) << "the turn goes one way only";
        previous = now;
    }
    EXPECT_GT(glm::length(agent->Velocity()), 1.0f) << "still walking";
    EXPECT_LT(math::Angle(transform->Rotation(), facingZ), 1e-2f);
}

} // namespace
} // namespace umbra
