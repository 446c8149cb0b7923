#pragma once
// A started game on the real main scene: the packaged templates, scenes and tables, plus level templates
// and table rows a test writes for itself, an Android bridge that records the analytics events and the
// screens' requests written down instead of drawn.
#include "engine/core/Resources.h"
#include "engine/platform/DesktopBridge.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/MapControl.h"
#include "game/player/PlayerInfo.h"
#include "game/services/SoundManager.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/format/Enemy_Item.h"
#include "game/tables/format/Level_Item.h"
#include "game/tables/format/RowWriter.h"
#include "tests/game/gameplay/GuardRows.h"
#include "tests/game/tables/TableFixture.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RecordingRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace umbra::test {

/// A level row for tables built in a test.
struct LevelRow {
    int id;
    std::string prefab;
    std::string enemy; // "type,count;type,count"
    int rewardMultiple = 1;
};

/// A guard row like the shipped normal guard, with the reward the test sets.
inline LocalModels::Bean::Enemy_Item GuardRow(int id, int type, const std::string& reward) {
    LocalModels::Bean::Enemy_Item row = NormalGuardRow(id, type);
    row.VisualDistance = row.VisualDistance1 = row.VisualDistance2 = 5;
    row.PreDistance = 0.5f;
    row.Reward = reward;
    return row;
}

/// A small open level: a ground of width x depth with the start point and spawn points given, and its
/// corners at the ground's edges.
inline std::string OpenLevel(const std::string& name, float width, float depth, const Vector3& start,
                             const std::vector<Vector3>& spawns, const std::string& extraChildren = "") {
    auto at = [](const Vector3& p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
    };
    std::string refs, points;
    for (size_t i = 0; i < spawns.size(); ++i) {
        std::string n = std::to_string(i + 1);
        refs += (i ? ", " : "") + std::string(R"({"ref": "EnemyBirthPoint/)") + n + R"("})";
        points +=
            (i ? ", " : "") + std::string(R"({"name": ")") + n + R"(", "position": )" + at(spawns[i]) + "}";
    }
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "LevelItem", "listEnemyBirthPoint": [)" +
           refs + R"(],
         "PlayerBirthPoint": {"ref": "PlayerBirthPoint"}, "EnemyParent": {"ref": "EnemyParent"},
         "LeftBottom": {"ref": "LeftBottom"}, "RightTop": {"ref": "RightTop"}, "Plane": {"ref": "Plane"}},
        {"type": "LevelNavMesh"}],
      "children": [
        {"name": "Plane", "position": )" +
           at({width / 2, 0, depth / 2}) + R"(,
         "components": [{"type": "GroundCollider", "size": [)" +
           std::to_string(width) + ", " + std::to_string(depth) + R"(]}]},
        {"name": "EnemyBirthPoint", "children": [)" +
           points + R"(]},
        {"name": "PlayerBirthPoint", "position": )" +
           at(start) + R"(},
        {"name": "EnemyParent"},
        {"name": "LeftBottom", "position": [0, 0, 0]},
        {"name": "RightTop", "position": )" +
           at({width, 0, depth}) + "}" + extraChildren + "]}";
}

class LevelFlowFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LinkPackagedTree();
        Resources::SetRoot(assets.Path());
        for (const char* table :
             {"Actor_Item", "Enemy_Item", "Level_Item", "Language_Config", "Language_Item", "Task_Item"})
            tables.Put(table, PackagedTable(table));
        bridge = &DesktopBridge::InstallNew();
    }

    /// Replaces the level table with these rows.
    void UseLevels(const std::vector<LevelRow>& rows) {
        tables.Put("Level_Item",
                   TableFrom<LocalModels::Bean::Level_Item>(rows, [](auto& item, const LevelRow& r) {
                       item.ID = r.id;
                       item.Prefab = r.prefab;
                       item.RewardGold = "100";
                       item.Enemy = r.enemy;
                       item.RewardMultiple = r.rewardMultiple;
                   }));
    }
    void UseGuards(const std::vector<LocalModels::Bean::Enemy_Item>& rows) {
        tables.Put("Enemy_Item", LocalModels::WriteRows(rows));
    }
    void WriteLevel(const std::string& name, const std::string& json) {
        WriteAsset("Prefab/Game/Level/" + name + ".json", json);
    }

    /// Starts the game on the main scene from a profile at that level number, as start-up does, with the
    /// tutorial done unless the level is the first. The screens are a recording stand-in.
    void StartAtLevel(int level) {
        PlayerPrefsTools::SetData(PlayerPrefsKey::CurrLevel, level);
        PlayerPrefsTools::SetData("NewUserGuide", level == 1);
        engine->SetBuildScenes({"Scenes/Main"});
        ASSERT_TRUE(engine->LoadScene(0));
        DataModuleManger::getInstance().RegisterDataModule();
        PlayerInfo::getInstance().Init();
        SoundManager::getInstance().Init();
        screens = &RecordingRequests::Install();
        EventManager::Add(EventNames::OnGameStateChange, StateHandler());
    }

    /// Sets a state as the game's callers do, then lets a frame pass.
    void Set(GameState state) {
        GameManager::Instance()->ChangeState(state);
        Step(1);
    }
    void Step(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Tick(FrameTime);
            ++frame;
        }
    }

    LevelItem* Level() const { return MapControl::Instance()->CurrLevelItem(); }

    /// The analytics events sent so far, each as "name=value".
    std::vector<std::string> Events(const std::string& name) const {
        std::vector<std::string> events;
        for (const BridgeCall& call : bridge->ActivityCalls("UMengLogEvent")) {
            std::string event = BridgeString(call.args.at(0));
            if (event != name) continue;
            if (call.args.size() > 1) event += "=" + BridgeString(call.args[1]);
            events.push_back(event);
        }
        return events;
    }

    static constexpr float FrameTime = 0.02f;

    ScopedTableFiles tables;
    DesktopBridge* bridge = nullptr;
    int frame = 0;
    std::vector<GameState> announced;
    /// What the play code asked of the screens, which are not loaded here.
    RecordingRequests* screens = nullptr;

private:
    // The packaged tree, read-only, under the test's own folder, so that a test's level templates sit
    // next to the shipped ones.
    void LinkPackagedTree() {
        namespace fs = std::filesystem;
        const fs::path packaged = UMBRA_ASSET_DIR;
        auto linkAll = [&](const fs::path& from, const fs::path& to, const std::vector<std::string>& deeper) {
            fs::create_directories(to);
            for (const auto& entry : fs::directory_iterator(from)) {
                std::string name = entry.path().filename().string();
                if (std::find(deeper.begin(), deeper.end(), name) == deeper.end())
                    fs::create_symlink(entry.path(), to / name);
            }
        };
        linkAll(packaged, assets.Path(), {"Prefab"});
        linkAll(packaged / "Prefab", assets / "Prefab", {"Game"});
        linkAll(packaged / "Prefab" / "Game", assets / "Prefab" / "Game", {"Level"});
        linkAll(packaged / "Prefab" / "Game" / "Level", assets / "Prefab" / "Game" / "Level", {});
    }

    static std::vector<uint8_t> PackagedTable(const std::string& table) {
        std::ifstream in(std::string(UMBRA_ASSET_DIR) + "/Pack/ExcelData/" + table, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    EventManager::GameEvent StateHandler() {
        return {this, 1, [this](const EventData& data) { announced.push_back(data.As<GameState>()); }};
    }
};

} // namespace umbra::test
