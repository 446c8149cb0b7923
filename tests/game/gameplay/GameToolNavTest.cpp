#include "game/gameplay/GameToolNav.h"

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/frame/PoolManager.h"
#include "game/frame/TaskManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

constexpr float Frame = 0.02f;

// A 12 by 12 ground with a wall from x 0 to 8 across its middle: the way from one half to the other
// goes round the wall's right end.
constexpr const char* Level = R"({"name": "Walled", "components": [{"type": "LevelNavMesh"}], "children": [
    {"name": "Plane", "position": [6, 0, 6], "components": [{"type": "GroundCollider", "size": [12, 12]}]},
    {"name": "Wall", "tag": "Obs", "position": [4, 0.75, 6],
     "components": [{"type": "BoxCollider", "size": [8, 1.6, 0.5]}]}]})";

constexpr const char* Guard = R"({"name": "Guard", "components": [{"type": "NavMeshAgent", "radius": 0.4}]})";

float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2{a.x - b.x, a.z - b.z});
}

class GameToolNavTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        WriteAsset("Prefab/Game/Level/Walled.json", Level);
        WriteAsset("Prefab/Test/Guard.json", Guard);
        engine->Instantiate(Resources::LoadTemplate("Prefab/Game/Level/Walled"));
    }

    static NavMeshAgent* Spawn(const Vector3& at) {
        return PoolManager::Spawn<NavMeshAgent>("Guard", "Prefab/Test/", at);
    }

    /// Counts the watcher's calls and notes the frame and the guard's position at each.
    struct Calls {
        int count = 0;
        std::int64_t frame = -1;
        Vector3 where{0, 0, 0};
    };
    std::function<void()> Recorder(Calls& calls, const NavMeshAgent* agent) {
        return [this, &calls, agent] {
            ++calls.count;
            calls.frame = engine->FrameCount();
            calls.where = agent->GetTransform()->Position();
        };
    }
};

TEST_F(GameToolNavTest, CallsBackOnceInTheFrameTheGuardArrives) {
    NavMeshAgent* agent = Spawn({2, 0, 2});
    const Vector3 target{2, 0, 10};
    ASSERT_TRUE(agent->SetDestination(target));
    Calls calls;
    GameTool::SetCallBack(agent, agent->GetTransform(), Recorder(calls, agent));

    std::int64_t arrivedIn = -1;
    for (int i = 0; i < 400 && arrivedIn < 0; ++i) {
        Frames(1);
        if (FlatDistance(agent->GetTransform()->Position(), target) <= 0.05f) {
            arrivedIn = engine->FrameCount();
        } else {
            EXPECT_EQ(calls.count, 0) << "called back before arriving";
        }
    }
    ASSERT_GE(arrivedIn, 0) << "never arrived";
    Frames(50);
    EXPECT_EQ(calls.count, 1);
    // The agents step before routines, so the watcher sees the arrival in the frame it happens.
    EXPECT_EQ(calls.frame, arrivedIn);
    EXPECT_LE(FlatDistance(calls.where, target), 0.05f);
}

// A chasing guard renews its destination every frame without waiting for an arrival: were a watch
// started each time, the watchers would pile up and each poll every frame until the guard got there.
TEST_F(GameToolNavTest, AWatchWithoutACallbackIsNotStarted) {
    NavMeshAgent* agent = Spawn({2, 0, 2});
    Frames(1);
    const size_t running = engine->Routines().Count();
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(agent->SetDestination({2, 0, 10.0f + 0.1f * static_cast<float>(frame)}));
        GameTool::SetCallBack(agent, agent->GetTransform(), nullptr);
        Frames(1);
    }
    EXPECT_EQ(engine->Routines().Count(), running);
}

TEST_F(GameToolNavTest, WatchersOfAGuardSentElsewhereCallBackAtTheNewerDestination) {
    NavMeshAgent* agent = Spawn({2, 0, 2});
    const Vector3 first{10, 0, 2}, second{2, 0, 10};
    ASSERT_TRUE(agent->SetDestination(first));
    Calls toFirst, toSecond;
    GameTool::SetCallBack(agent, agent->GetTransform(), Recorder(toFirst, agent));
    Frames(30);
    ASSERT_TRUE(agent->SetDestination(second));
    GameTool::SetCallBack(agent, agent->GetTransform(), Recorder(toSecond, agent));
    Frames(300);
    ASSERT_EQ(toFirst.count, 1);
    ASSERT_EQ(toSecond.count, 1);
    EXPECT_LE(FlatDistance(toFirst.where, second), 0.05f)
        << "the older watcher waits for the newer destination";
    EXPECT_EQ(toFirst.frame, toSecond.frame);
}

TEST_F(GameToolNavTest, AWatcherEndsUncalledWithItsGuardsObjectOrAgent) {
    struct Case {
        const char* name;
        std::function<void(NavMeshAgent*)> end;
    };
    const Case cases[] = {
        {"object destroyed", [this](NavMeshAgent* a) { engine->Destroy(a->GetGameObject()); }},
        {"returned to the pool", [](NavMeshAgent* a) { PoolManager::Despawn(a->GetGameObject()); }},
        {"agent disabled, as a dead guard's", [](NavMeshAgent* a) { a->SetEnabled(false); }},
        // Given out again it stands where it was never sent: its destination reads as its own place.
        {"returned to the pool and given out again in the same frame",
         [](NavMeshAgent* a) {
             PoolManager::Despawn(a->GetGameObject());
             ASSERT_EQ(Spawn({6, 0, 2}), a);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* agent = Spawn({2, 0, 2});
        ASSERT_TRUE(agent->SetDestination({10, 0, 2}));
        int calls = 0;
        auto task = TaskManager::CreateTask(
            GameTool::YieldCheckNavCallBack(agent, agent->GetTransform(), [&calls] { ++calls; }), true);
        Frames(10);
        ASSERT_TRUE(task->Running());
        c.end(agent);
        Frames(2);
        EXPECT_FALSE(task->Running());
        Frames(200);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(GameToolNavTest, EveryGuardSentToOneBodyArrivesAndCallsBackOnce) {
    const Vector3 body{6, 0, 10};
    std::vector<NavMeshAgent*> guards = {Spawn({1, 0, 2}), Spawn({6, 0, 1}), Spawn({11, 0, 2})};
    std::vector<Calls> calls(guards.size());
    for (size_t i = 0; i < guards.size(); ++i) {
        ASSERT_TRUE(guards[i]->SetDestination(body));
        GameTool::SetCallBack(guards[i], guards[i]->GetTransform(), Recorder(calls[i], guards[i]));
    }
    // The longest way, round the wall, is about 14 long: 4 s at 3.5 per second, and a second to give up
    // pressing in round the body.
    Frames(static_cast<int>(6 / Frame));
    int onTheBody = 0;
    for (size_t i = 0; i < guards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].count, 1);
        EXPECT_LT(FlatDistance(calls[i].where, body), 4 * 0.4f * 1.1f) << "beside the body";
        onTheBody += FlatDistance(calls[i].where, body) <= 0.05f;
    }
    EXPECT_EQ(onTheBody, 1);
    Frames(100);
    for (const Calls& c : calls)
        EXPECT_EQ(c.count, 1);
}

} // namespace
} // namespace umbra::test
