/*
 * Drives the object pool through spawning and despawning and checks which object comes back, where
 * it hangs in the scene and what the bookkeeping holds. A spawn takes the longest waiting object
 * of that name or makes one from a JSON template; a despawn deactivates the object and queues it
 * for reuse. Two timed components are covered, one that returns its object to the pool and one
 * that merely deactivates it. The last test breaks the pool's rules one at a time and expects the
 * invariant check to report each break.
 */
#include "engine/core/Invariants.h"
#include "engine/core/Log.h"
#include "game/frame/AutoDeSpawn.h"
#include "game/frame/AutoDisable.h"
#include "game/frame/PoolManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace umbra::test {
namespace {

class PoolManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The scale of 3 lets a test see that a spawn sets unit scale instead of keeping the
        // template's.
        WriteAsset("Prefab/Effect/Spark.json", R"({"name": "Spark", "scale": [3, 3, 3]})");
        WriteAsset("Prefab/Effect/Timed.json", R"({"name": "Timed", "components": [{"type": "AutoDeSpawn", "time": 2}]})");
        WriteAsset("Prefab/Effect/Blink.json", R"({"name": "Blink", "components": [{"type": "AutoDisable", "time": 0}]})");
        WriteAsset("Texture/Spark.json", R"({"name": "NotThePrefab"})");
    }
    GameObject* Spawn(const std::string& name, Vector3 at = {}, Transform* parent = nullptr) {
        return PoolManager::Spawn<Transform>(name, GameConfig::EffectPath, at, parent)->GetGameObject();
    }
};

TEST_F(PoolManagerTest, ResourcesAreCachedByNameAloneAndByKind) {
    Transform* first = ResourcesManager::Load<Transform>("Spark", GameConfig::EffectPath);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ResourcesManager::Load<Transform>("Spark", GameConfig::ImagePath), first) << "the folder is ignored once cached";
    EXPECT_EQ(ResourcesManager::Load<PoolItem>("Spark", GameConfig::EffectPath), nullptr) << "cached as another kind";
    EXPECT_EQ(ResourcesManager::Load<Transform>("Nothing", GameConfig::EffectPath), nullptr);
    // The file now exists, yet the next load still gives null because the earlier miss is cached,
    // so a template must be there before it is first asked for.
    WriteAsset("Prefab/Effect/Nothing.json", R"({"name": "Late"})");
    EXPECT_EQ(ResourcesManager::Load<Transform>("Nothing", GameConfig::EffectPath), nullptr) << "a miss is remembered";
}

TEST_F(PoolManagerTest, SpawnDespawnSpawnReusesTheObjectAtTheNewPlaceWithUnitScale) {
    GameObject* first = Spawn("Spark", {1, 0, 2});
    EXPECT_TRUE(first->ActiveInHierarchy());
    // Without a parent a spawned object goes under the root for objects in use; a despawn moves it
    // under the root for idle ones.
    EXPECT_EQ(first->GetTransform()->Parent(), PoolManager::queueItemRoot()->GetTransform());
    EXPECT_EQ(first->GetTransform()->LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(first->GetComponent<PoolItem>()->key, "Spark");
    PoolManager::Despawn(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform()->Parent(), PoolManager::poolItemRoot()->GetTransform());
    GameObject* parent = GameObject::Create("parent");
    GameObject* again = Spawn("Spark", {5, 0, 6}, parent->GetTransform());
    EXPECT_EQ(again, first);
    EXPECT_TRUE(math::Approximately(again->GetTransform()->Position(), {5, 0, 6}));
    EXPECT_EQ(again->GetTransform()->Parent(), parent->GetTransform());
}

TEST_F(PoolManagerTest, IdleObjectsAreHandedOutOldestFirst) {
    GameObject* a = Spawn("Spark");
    GameObject* b = Spawn("Spark");
    PoolManager::Despawn(a);
    PoolManager::Despawn(b);
    EXPECT_EQ(Spawn("Spark"), a);
    EXPECT_EQ(Spawn("Spark"), b);
    EXPECT_EQ(PoolManager::poolManagerRoot()->GetScene(), engine->KeepAliveScene());
}

// Route markers leave and come back every frame, so the idle queue is taken from and refilled without
// ever running empty; it keeps its order through that, and skips one destroyed while it waited.
TEST_F(PoolManagerTest, AQueueNeverRunEmptyKeepsHandingOutTheOldestFirst) {
    // A copy of the order the idle queue should have, front first. Each round takes the front and
    // puts it at the back, so with five live objects left, twelve rounds go through the queue more
    // than twice.
    std::deque<GameObject*> expected;
    for (int i = 0; i < 6; ++i)
        expected.push_back(Spawn("Spark"));
    for (GameObject* object : expected)
        PoolManager::Despawn(object);
    Engine::Current().Destroy(expected[2]);
    Frames(1);
    expected.erase(expected.begin() + 2);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        GameObject* taken = Spawn("Spark");
        ASSERT_EQ(taken, expected.front());
        expected.pop_front();
        PoolManager::Despawn(taken);
        expected.push_back(taken);
    }
}

TEST_F(PoolManagerTest, AMissingTemplateRaisesAndAddsNothing) {
    try {
        Spawn("Ghost");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        // The text says that the object pool cannot load the resource, followed by the name asked
        // for.
        EXPECT_EQ(std::string(error.what()), "对象池加载不到资源Ghost");
    }
    EXPECT_TRUE(PoolManager::listPool["Ghost"].empty());
}

TEST_F(PoolManagerTest, DespawnIgnoresForeignObjectsAndSecondDespawns) {
    GameObject* foreign = GameObject::Create("foreign");
    PoolManager::Despawn(foreign);
    EXPECT_TRUE(foreign->ActiveSelf());
    GameObject* spark = Spawn("Spark");
    PoolManager::Despawn(spark);
    // Opened after the first despawn so that the message can only come from the second, which must
    // not queue the object again.
    log::Capture capture;
    PoolManager::Despawn(spark);
    EXPECT_EQ(PoolManager::listPool["Spark"].size(), 1u);
    EXPECT_TRUE(capture.Contains("already in the pool"));
}

TEST_F(PoolManagerTest, AutoDeSpawnReturnsAfterItsTimeUnlessDeactivatedFirst) {
    GameObject* timed = Spawn("Timed");
    Frames(100); // 2.0 s: one frame of start delay is still to come
    EXPECT_TRUE(timed->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(timed->ActiveSelf());
    EXPECT_EQ(PoolManager::listPool["Timed"].size(), 1u);

    GameObject* early = Spawn("Timed");
    EXPECT_EQ(early, timed);
    // A timer of 2 s fires on the 101st frame after its start. Had the first one lived on, it
    // would have fired within the 50 + 60 = 110 frames; the fresh one has run 60 by then and fires
    // within the next 45, as 60 + 45 = 105.
    Frames(50);
    early->SetActive(false);
    early->SetActive(true);
    Frames(60);
    EXPECT_TRUE(early->ActiveSelf()) << "the first timer was cancelled and a fresh one started";
    Frames(45);
    EXPECT_FALSE(early->ActiveSelf());
}

TEST_F(PoolManagerTest, AutoDisableWithZeroTimeDeactivatesInTheFirstFrame) {
    GameObject* blink = Spawn("Blink");
    EXPECT_TRUE(blink->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(blink->ActiveSelf());
    EXPECT_TRUE(PoolManager::listPool["Blink"].empty()) << "disabled, not returned";
}

// The bookkeeping a validating build checks after every frame: an idle object waits, inactive, once in
// the queue of its own pool, and one in use waits in none, so no object is ever handed out twice.
TEST_F(PoolManagerTest, EveryObjectIsInUseOrWaitsOnceInItsOwnPool) {
    GameObject* waiting = Spawn("Spark");
    GameObject* inUse = Spawn("Spark");
    PoolManager::Despawn(waiting);
    PoolItem* idle = waiting->GetComponent<PoolItem>();
    PoolItem* busy = inUse->GetComponent<PoolItem>();
    EXPECT_EQ(invariants::CheckAll(*engine), 0);
    struct Case {
        const char* name;
        // Each break is undone before the next case so that the check counts one breach at a time.
        // A null mend leaves the state broken, so such a case must come last.
        std::function<void()> breakIt, mend;
        const char* logged;
    };
    const Case cases[] = {
        {"a waiting object marked in use", [&] { idle->idle = false; }, [&] { idle->idle = true; },
         "'Spark(Clone)' waits in the pool 'Spark' while in use"},
        {"a waiting object woken", [&] { waiting->SetActive(true); }, [&] { waiting->SetActive(false); },
         "waits in the pool 'Spark' while active"},
        {"a waiting object of another pool", [&] { idle->key = "Timed"; }, [&] { idle->key = "Spark"; },
         "of the pool 'Timed' waits in the pool 'Spark'"},
        {"an object in use marked idle", [&] { busy->idle = true; }, [&] { busy->idle = false; },
         "is idle but waits in no pool"},
        {"a waiting object queued twice", [&] { PoolManager::listPool["Spark"].PushBack(idle); }, nullptr,
         "waits in the pools more than once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        {
            // Scoped to the broken check, so the check after the mend runs with no error expected.
            ExpectLoggedError broken(c.logged);
            EXPECT_EQ(invariants::CheckAll(*engine), 1);
        }
        if (!c.mend) continue;
        c.mend();
        EXPECT_EQ(invariants::CheckAll(*engine), 0);
    }
}

} // namespace
} // namespace umbra::test
