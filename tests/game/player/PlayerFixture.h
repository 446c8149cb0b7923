#pragma once
// A running game with small character, mission and text tables built per test, and a recorder of events.
#include "game/frame/EventManager.h"
#include "game/player/LanguageManager.h"
#include "game/player/PlayerInfo.h"
#include "game/tables/ActorDataModule.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/LanguageDataModule.h"
#include "game/tables/TableWriter.h"
#include "game/tables/TaskDataModule.h"
#include "tests/game/tables/TableFixture.h"
#include "tests/support/GameFixture.h"

#include <string>
#include <vector>

namespace umbra::test {

struct TaskRow {
    int id;
    TaskType type;
    int total;
    ItemType rewardType = ItemType::Gold;
    std::string rewardValue = "100";
};

inline std::vector<uint8_t> TaskTable(const std::vector<TaskRow>& rows) {
    LocalModels::TableWriter w;
    for (const TaskRow& row : rows) {
        w.BeginRow();
        w.Int(row.id);
        w.String("Task" + std::to_string(row.id));
        w.Int(static_cast<int>(row.type));
        w.Int(row.total);
        w.String(std::to_string(2000 + row.id));
        w.Int(static_cast<int>(row.rewardType));
        w.String(row.rewardValue);
        w.EndRow();
    }
    return w.Finish();
}

// The texts the profile shows, with English wording that tells them apart.
inline std::vector<uint8_t> ProfileTexts() {
    const std::vector<std::pair<int, std::string>> texts = {
        {1031, "Damage"},      {1032, "Reach"},    {1033, "Interval"},
        {1034, "HP"},          {1035, "Speed"},    {1037, "Got XXX gold, XXX!"},
        {1038, "Gold reward"}, {1040, "New skin"}, {1041, "Unlocked"},
        {1042, "OK"}};
    LocalModels::TableWriter w;
    for (const auto& [id, english] : texts) {
        w.BeginRow();
        w.Int(id);
        w.String("note");
        w.String(english);
        w.String("中文");
        w.EndRow();
    }
    return w.Finish();
}

inline std::vector<uint8_t> LanguageConfig() {
    LocalModels::TableWriter w;
    w.BeginRow();
    w.Int(1);
    w.Int(static_cast<int>(LanguageType::English));
    w.String("English");
    w.String("flag");
    w.String("Font/DejaVuSans");
    w.EndRow();
    return w.Finish();
}

/// Records every raising of one event with its payload while it lives.
class EventRecorder {
public:
    explicit EventRecorder(const char* name) : name_(name) { EventManager::Add(name_, Handler()); }
    ~EventRecorder() { EventManager::Remove(name_, Handler()); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<EventData> calls;

private:
    EventManager::GameEvent Handler() {
        return {this, 1, [this](const EventData& data) { calls.push_back(data); }};
    }
    const char* name_;
};

class PlayerFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LanguageManager::SetNormalLanguage();
        tables.Put("Language_Item", ProfileTexts());
        tables.Put("Language_Config", LanguageConfig());
        tables.Put("Actor_Item", ActorTable({{1, ""}, {2, "0,0.5"}, {3, ""}}));
        tables.Put("Task_Item", TaskTable({{1, TaskType::Kills, 3},
                                           {2, TaskType::LevelNum, 2},
                                           {3, TaskType::PerfectLevel, 1},
                                           {4, TaskType::LevelNum, 1},
                                           {5, TaskType::VideoNum, 1, ItemType::Gold, "250"},
                                           {6, TaskType::SkinNum, 1}}));
    }
    void TearDown() override {
        DataModuleManger::getInstance().ClearAll();
        GameFixture::TearDown();
    }

    /// Builds the modules from the tables and the store as they are now, as start-up does.
    void RegisterModules() {
        auto& registry = DataModuleManger::getInstance();
        registry.ClearAll();
        LocalModels::LocalModelManager manager;
        registry.Register(std::make_shared<LanguageDataModule>(manager));
        registry.Register(std::make_shared<ActorDataModule>(manager));
        registry.Register(std::make_shared<TaskDataModule>(manager));
    }

    /// The profile started on the modules as they are now, as start-up does.
    PlayerInfo& Started() {
        RegisterModules();
        player.Init();
        return player;
    }

    ScopedTableFiles tables;
    PlayerInfo player;
};

} // namespace umbra::test
