#pragma once
// A running game with small character, mission and text tables built per test, and a recorder of events.
#include "game/frame/EventManager.h"
#include "game/player/LanguageManager.h"
#include "game/player/PlayerInfo.h"
#include "game/tables/ActorDataModule.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/LanguageDataModule.h"
#include "game/tables/TaskDataModule.h"
#include "tests/game/tables/TableFixture.h"
#include "tests/support/GameFixture.h"

#include <string>
#include <vector>

namespace umbra::test {

// The texts the profile shows, with English wording that tells them apart.
inline std::vector<TextRow> ProfileTextRows() {
    return {{1031, "Damage"},      {1032, "Reach"},    {1033, "Interval"},
            {1034, "HP"},          {1035, "Speed"},    {1037, "Got XXX gold, XXX!"},
            {1038, "Gold reward"}, {1040, "New skin"}, {1041, "Unlocked"},
            {1042, "OK"}};
}

inline std::vector<uint8_t> ProfileTexts() {
    return TextTable(ProfileTextRows());
}

inline std::vector<uint8_t> LanguageConfig() {
    LocalModels::Bean::Language_Config english;
    english.ID = 1;
    english.EnumIndex = static_cast<int32_t>(LanguageType::English);
    english.Name = "English";
    english.NationalFlag = "flag";
    english.Font = "Font/DejaVuSans";
    return LocalModels::WriteRows(std::vector{english});
}

/// Builds the modules the profile reads from the tables and the store as they are now, as start-up does.
inline void RegisterProfileModules() {
    auto& registry = DataModuleManger::getInstance();
    registry.ClearAll();
    LocalModels::LocalModelManager manager;
    registry.Register(std::make_shared<LanguageDataModule>(manager));
    registry.Register(std::make_shared<ActorDataModule>(manager));
    registry.Register(std::make_shared<TaskDataModule>(manager));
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

    /// Builds the modules from the tables and the store as they are now, as start-up does.
    static void RegisterModules() { RegisterProfileModules(); }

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
