#pragma once
// The shipped main scene with the shipped tables and templates, an open 20 × 20 arena as the current
// level (walls given per test, its navigation mesh built from them) and an attempt under way: the
// assassin stands on the arena's start point at (5, 5) facing +z. Guards come from the shipped guard
// templates; they hold still (their behaviour is switched off) unless a test moves them, so each case
// shows what the assassin alone does.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateIO.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/frame/GameConfig.h"
#include "game/frame/PoolManager.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/MapControl.h"
#include "game/gameplay/PlayerControl.h"
#include "game/player/PlayerInfo.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/EnemyDataModule.h"
#include "game/tables/format/TableResources.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace umbra::test {

/// A box tagged "Obs" standing from the floor to above body height, by its centre and size on the ground.
struct Wall {
    Vector2 centre;
    Vector2 size;
    std::string tag = "Obs";
};

class AssassinFixture : public GameFixture {
protected:
    static constexpr float Step = 0.02f;
    static inline const Vector3 Start{5, 0.5f, 5};

    void SetUp() override {
        GameFixture::SetUp();
        Resources::SetRoot(UMBRA_ASSET_DIR);
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        DataModuleManger::getInstance().RegisterDataModule();
        PlayerInfo::getInstance().Init();
        engine->SetBuildScenes({"Scenes/Main"});
        {
            log::Capture capture;
            ASSERT_TRUE(engine->LoadScene(0));
            for (const log::Line& line : capture.Lines())
                if (line.level != log::Level::Info) sceneProblems.push_back(line.text);
        }
        assassin = engine->FindObjectOfType<PlayerControl>();
        ASSERT_NE(assassin, nullptr) << "the main scene carries the assassin";
        GameManager::Instance()->IsNewUserGuide(false);
    }

    /// Builds the arena with its walls as the current level.
    void Arena(const std::vector<Wall>& walls = {}) {
        level = BuildArena(walls);
        ASSERT_NE(level, nullptr);
        MapControl::Instance()->currLevelItem = level;
    }

    /// Starts the attempt the way the flow does: Ready places the assassin, then Gameing sets the level's
    /// guards up. The guards then stand still.
    void Begin() {
        assassin->Init();
        GameManager::Instance()->ChangeState(GameState::Gameing);
        for (const Ref<EnemyBase>& guard : level->listEnemy)
            guard->SetEnabled(false);
        Physics::SyncTransforms();
    }

    /// A guard of a shipped type on the ground at (x, z), its front turned `yaw` degrees from +z.
    EnemyBase* Guard(EnemyType type, Vector2 at, float yaw) {
        const int number = static_cast<int>(type) + 1;
        auto* guard = PoolManager::Spawn<EnemyBase>("Enemy" + std::to_string(number), GameConfig::EnemyPath,
                                                    {at.x, 0, at.y});
        guard->GetTransform()->SetEulerAngles({0, yaw, 0});
        guard->EnemyData(DataModuleManger::GetDataModule<EnemyDataModule>()->GetData(type));
        level->listEnemy.emplace_back(guard);
        return guard;
    }

    /// Puts a finger down (or moves or lifts it) over a world point, seen by the main camera.
    void Touch(TouchPhase phase, const Vector3& world) {
        Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        const Vector3 screen = camera->WorldToScreenPoint(world);
        Input::Get().Push({Input::kScriptDevice, 0, phase, {screen.x, screen.y}});
    }

    /// Looks straight down at the arena from high above, so a touch lands where it is aimed.
    void LookDownOnArena() {
        Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        camera->SetPixelSize(720, 1280);
        Input::Get().SetScreenSize(720, 1280);
        camera->GetTransform()->SetPosition({10, 30, 10});
        camera->GetTransform()->SetEulerAngles({90, 0, 0});
    }

    /// A fresh engine and scene, for the next case of a table.
    void Restart() {
        TearDown();
        SetUp();
    }

    void Seconds(float seconds) { Frames(static_cast<int>(seconds / Step + 0.5f), Step); }

    static Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }

    PlayerControl* assassin = nullptr;
    LevelItem* level = nullptr;
    std::vector<std::string> sceneProblems; // what loading the main scene logged above information

private:
    LevelItem* BuildArena(const std::vector<Wall>& walls) {
        nlohmann::json children = {{{"name", "Plane"},
                                    {"position", {10, 0, 10}},
                                    {"components", {{{"type", "GroundCollider"}, {"size", {20, 20}}}}}},
                                   {{"name", "PlayerBirthPoint"}, {"position", {Start.x, 0, Start.z}}},
                                   {{"name", "EnemyParent"}}};
        for (size_t i = 0; i < walls.size(); ++i) {
            const Wall& w = walls[i];
            children.push_back(
                {{"name", "Wall" + std::to_string(i)},
                 {"tag", w.tag},
                 {"position", {w.centre.x, 0.75, w.centre.y}},
                 {"components", {{{"type", "BoxCollider"}, {"size", {w.size.x, 1.6, w.size.y}}}}}});
        }
        const nlohmann::json arena = {
            {"name", "Arena"},
            {"components",
             {{{"type", "LevelItem"}, {"PlayerBirthPoint", {{"ref", "PlayerBirthPoint"}}}},
              {{"type", "LevelNavMesh"}}}},
            {"children", children}};
        // Placed as a level template is, so that the level wakes with its ground and walls in place.
        const GameObject* original = templates::Read(arena, engine->TemplateScene(), "arena");
        if (!original) return nullptr;
        GameObject* root = engine->Instantiate(original, MapControl::Instance()->GetTransform());
        return root->GetComponent<LevelItem>();
    }
};

} // namespace umbra::test
