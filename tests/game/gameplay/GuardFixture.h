#pragma once
// A played level in miniature: a 20 by 20 ground with the obstacles a test puts on it, its navigation
// mesh, the shipped guard templates, the assassin and the profile on the shipped tables, and the game in
// Gameing. Guards are spawned from the pool and set up as the level does it, on a guard row the test
// may change.
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "game/frame/GameConfig.h"
#include "game/frame/PoolManager.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/LevelNavMesh.h"
#include "game/gameplay/MapControl.h"
#include "game/gameplay/PlayerControl.h"
#include "game/player/PlayerInfo.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/LevelDataModule.h"
#include "game/tables/format/TableResources.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/game/gameplay/GuardRows.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace umbra::test {

constexpr float GuardFrame = 0.02f;

/// The normal guard's row with a longer sight, so that a chase is long enough to reach full speed.
inline LocalModels::Bean::Enemy_Item GuardRow(int32_t type = 1) {
    LocalModels::Bean::Enemy_Item row = NormalGuardRow(type, type);
    row.VisualDistance = 8;
    row.VisualDistance1 = 8;
    row.VisualDistance2 = 9;
    row.Reward = "50";
    return row;
}

inline float Yaw(const Transform* transform) {
    float yaw = std::fmod(transform->EulerAngles().y, 360.0f);
    return yaw < 0 ? yaw + 360 : yaw;
}

/// The difference of two headings in (-180, 180].
inline float Turned(float from, float to) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d == -180.0f ? 180.0f : d;
}

inline float FlatGap(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2{a.x - b.x, a.z - b.z});
}

class GuardFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Resources::SetRoot(UMBRA_ASSET_DIR);
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        engine->NewScene("Guards");
        DataModuleManger::getInstance().RegisterDataModule();
        PlayerInfo::getInstance().Init();
        PlayerInfo::getInstance().StartGame();
        Random::InitState(7);
        level = GameObject::Create("Level");
        Child(Placed("Plane", {10, 0, 10}))->AddComponent<GroundCollider>()->size = {20, 20};
        // Walls all round, so that a patrol always finds an obstacle ahead.
        Obstacle({10, 0, 0.25f}, {20, 1.6f, 0.5f});
        Obstacle({10, 0, 19.75f}, {20, 1.6f, 0.5f});
        Obstacle({0.25f, 0, 10}, {0.5f, 1.6f, 20});
        Obstacle({19.75f, 0, 10}, {0.5f, 1.6f, 20});
    }

    /// An obstacle on the ground of the level, `size.y` tall from the floor.
    BoxCollider* Obstacle(Vector3 groundPoint, Vector3 size, std::string tag = "Obs") {
        BoxCollider* box = Wall("Wall", groundPoint, size, std::move(tag));
        Child(box->GetGameObject());
        return box;
    }

    /// Builds the navigation mesh from the ground and obstacles placed so far, and makes the level current
    /// with the given guards as its own.
    void Build() {
        level->AddComponent<LevelNavMesh>();
        levelItem = level->AddComponent<LevelItem>();
        levelItem->dataTemp = MapControl::LevelDataModule()->GetData(2);
        MapControl::Instance()->currLevelItem = levelItem;
        GameManager::Instance()->_gameState = GameState::Gameing;
        assassin = PlayerControl::Instance();
        // It stands where a test puts it and holds its blade: the guards are what is tried here.
        assassin->actorState = ActorState::Idle;
        assassin->attackCd = std::numeric_limits<float>::max();
        Assassin({18, 0, 18});
    }

    /// A guard from its shipped template, set up for the attempt where it stands, facing `yaw`.
    EnemyBase* Guard(Vector3 at, float yaw, const LocalModels::Bean::Enemy_Item& row = GuardRow(),
                     bool randomBehaviours = false) {
        auto* guard =
            PoolManager::Spawn<EnemyBase>("Enemy" + std::to_string(row.Type), GameConfig::EnemyPath, at);
        guard->GetTransform()->SetEulerAngles({0, yaw, 0});
        guard->EnemyData(
            std::make_shared<EnemyDataItem>(std::make_shared<LocalModels::Bean::Enemy_Item>(row)));
        if (!randomBehaviours) guard->listRandomBehaviors.clear();
        levelItem->listEnemy.emplace_back(guard);
        guard->Init();
        return guard;
    }

    /// Puts the assassin on a ground point, where sight and strikes look for it.
    void Assassin(Vector3 at) {
        assassin->GetTransform()->SetPosition(at);
        Physics::SyncTransforms();
    }

    /// Runs frames until the condition holds (true) or `seconds` have passed (false).
    template <class Condition> bool RunUntil(Condition condition, float seconds) {
        for (int i = 0; i < static_cast<int>(std::ceil(seconds / GuardFrame)); ++i) {
            if (condition()) return true;
            Frames(1, GuardFrame);
        }
        return condition();
    }
    void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / GuardFrame)), GuardFrame); }

    static bool Shown(const umbra::Ref<Transform>& icon) {
        return icon && icon->GetGameObject()->ActiveSelf();
    }

    GameObject* level = nullptr;
    LevelItem* levelItem = nullptr;
    PlayerControl* assassin = nullptr;

private:
    GameObject* Child(GameObject* object) {
        object->GetTransform()->SetParent(level->GetTransform(), true);
        return object;
    }
};

} // namespace umbra::test
