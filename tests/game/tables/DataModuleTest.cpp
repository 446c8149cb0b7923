// The data modules over small tables built for each case, with the store in memory.
#include "game/tables/ActorDataModule.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/EnemyDataModule.h"
#include "game/tables/LanguageDataModule.h"
#include "game/tables/LevelDataModule.h"
#include "game/tables/TaskDataModule.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "tests/game/tables/TableFixture.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <limits>

#include <set>

namespace {

using umbra::Prefs;
using umbra::test::ActorRow;
using umbra::test::ActorTable;
using umbra::test::TableFrom;
using umbra::test::TaskRow;
using umbra::test::TaskTable;

// Collects the payloads of one event while it lives.
class EventLog {
public:
    // Listens from construction to destruction, so where a test declares the log decides which
    // events it sees. Removing the handler at the end matters because it writes into this object.
    explicit EventLog(const char* name) : name_(name) { EventManager::Add(name_, Handler()); }
    ~EventLog() { EventManager::Remove(name_, Handler()); }
    std::vector<int> payloads;

private:
    // Add and Remove each get a newly built handler. Two lambdas cannot be compared, so the owner
    // and the number 1 must stay the same in both for Remove to find what Add put in. The event
    // must carry an int32_t.
    EventManager::GameEvent Handler() {
        return {this, 1, [this](const EventData& data) { payloads.push_back(data.As<int32_t>()); }};
    }
    const char* name_;
};

using EnemyRow = std::tuple<int, int, std::string>; // id, type, reward

// The tests vary only id, type and reward; the other fields get fixed values so that each row is
// filled in.
std::vector<uint8_t> EnemyTable(const std::vector<EnemyRow>& rows) {
    return TableFrom<LocalModels::Bean::Enemy_Item>(rows, [](auto& item, const EnemyRow& row) {
        const auto& [id, type, reward] = row;
        item.ID = id;
        item.Type = type;
        for (float* field : {&item.AttackAngle, &item.AttackDistance, &item.VisualAngle, &item.VisualDistance,
                             &item.VisualDistance1, &item.VisualDistance2, &item.ListenRangeA,
                             &item.ListenRangeB, &item.MoveSpeed, &item.SearchSpeed, &item.VigilanceMoveSpeed,
                             &item.PreDistance, &item.AttackCD})
            *field = 1;
        item.Hp = 50;
        item.AttackDamage = 25;
        item.Reward = reward;
        item.IdleAni = "Idle";
        item.MoveAni = "Walk";
        item.AttackAni = "Attack";
    });
}

using LevelRow = std::pair<int, std::string>; // id, guards

// The guards text lists type,count pairs separated by semicolons and goes into the row unchanged,
// so a test can pass in damaged text.
std::vector<uint8_t> LevelTable(const std::vector<LevelRow>& rows) {
    return TableFrom<LocalModels::Bean::Level_Item>(rows, [](auto& item, const LevelRow& row) {
        const auto& [id, enemy] = row;
        item.ID = id;
        item.Prefab = "Level" + std::to_string(id);
        item.RewardGold = "0";
        item.Enemy = enemy;
        item.RewardMultiple = 1;
    });
}

// Missions 1 to count of every type in turn, each needing three.
std::vector<uint8_t> NumberedTasks(int count, const std::string& reward = "100") {
    std::vector<TaskRow> rows;
    // The type is id % 5, so mission 2 gets type 2, which a test below reads as PerfectLevel, and
    // mission 5 wraps round to type 0.
    for (int id = 1; id <= count; ++id)
        rows.push_back({id, static_cast<TaskType>(id % 5), 3, ItemType::Gold, reward});
    return TaskTable(rows);
}

// Each test is a run of its own: a fresh store and no modules.
class DataModuleTest : public umbra::test::GameFixture {
protected:
    // Declared before the manager, so the table files are in place before it is built and stay
    // until after it is destroyed.
    umbra::test::ScopedTableFiles tables;
    LocalModels::LocalModelManager manager;
};

TEST_F(DataModuleTest, FirstStartUnlocksAndEquipsCharacterOne) {
    tables.Put("Actor_Item", ActorTable({{1, ""}, {2, ""}, {3, ""}}));
    // The log has to exist before the module, since the first unlock is raised while the module is
    // being built.
    EventLog unlocks(EventNames::OnSkinUnLock);
    ActorDataModule actors(manager);

    EXPECT_FALSE(actors.GetData(1)->IsLock());
    EXPECT_TRUE(actors.GetData(1)->IsEquip());
    // Characters 2 and 3 have no stored flags, and a missing lock flag reads as locked. A stored 0
    // means unlocked, as character 1 shows below.
    for (int id : {2, 3}) {
        EXPECT_TRUE(actors.GetData(id)->IsLock());
        EXPECT_FALSE(actors.GetData(id)->IsEquip());
    }
    EXPECT_EQ(Prefs::GetInt("Actor_Lock_1"), 0);
    EXPECT_EQ(Prefs::GetInt("Actor_Eauip_1"), 1);
    EXPECT_EQ(unlocks.payloads, std::vector<int>{1});
    EXPECT_EQ(actors.CurrActor()->DataTemp().ID, 1);
    // Despite its name, this array holds the characters that are still locked, here 2 and 3.
    ASSERT_EQ(actors.GetNoLockDataArray().size(), 2u);
    EXPECT_EQ(actors.GetNoLockDataArray()[0]->DataTemp().ID, 2);

    // A later start finds the stored flags and does not unlock again.
    unlocks.payloads.clear();
    // A new model manager and a new module over the same store stand for the second start; only
    // the stored flags carry over.
    LocalModels::LocalModelManager secondRun;
    ActorDataModule again(secondRun);
    EXPECT_TRUE(unlocks.payloads.empty());
    EXPECT_TRUE(again.GetData(1)->IsEquip());
}

TEST_F(DataModuleTest, SetEquipLeavesExactlyOneEquipped) {
    tables.Put("Actor_Item", ActorTable({{1, ""}, {2, ""}, {3, ""}, {4, ""}}));
    ActorDataModule actors(manager);
    // Made after the module, so the equipping of character 1 at first start is not among the
    // payloads.
    EventLog equips(EventNames::OnSkinEquip);

    actors.SetEquip(3);
    EXPECT_EQ(actors.CurrActor()->DataTemp().ID, 3);
    int equipped = 0;
    // Counts the stored flags, not the objects in memory: character 1 was stored as equipped at
    // first start, and its flag has to be cleared when 3 takes over.
    for (int id = 1; id <= 4; ++id)
        equipped += Prefs::GetInt("Actor_Eauip_" + std::to_string(id)) == 1;
    EXPECT_EQ(equipped, 1);
    EXPECT_EQ(Prefs::GetInt("Actor_Eauip_3"), 1);

    // An unknown id still takes the equipment off the current character and raises the event with
    // that id. Nobody is equipped afterwards, so CurrActor can return null.
    actors.SetEquip(99);
    EXPECT_EQ(actors.CurrActor(), nullptr);
    EXPECT_EQ(equips.payloads, (std::vector<int>{3, 99}));
}

TEST_F(DataModuleTest, UnlockingRaisesEvenWhenAlreadyUnlocked) {
    tables.Put("Actor_Item", ActorTable({{1, ""}, {2, ""}}));
    ActorDataModule actors(manager);
    EventLog unlocks(EventNames::OnSkinUnLock);
    // The second call changes nothing yet raises the event again, so listeners must cope with
    // repeats. Locking raises no event but is still stored: the payloads stay at 2, 2 while the
    // flag ends at 1.
    actors.GetData(2)->IsLock(false);
    actors.GetData(2)->IsLock(false);
    actors.GetData(2)->IsLock(true);
    EXPECT_EQ(unlocks.payloads, (std::vector<int>{2, 2}));
    EXPECT_EQ(Prefs::GetInt("Actor_Lock_2"), 1);
}

// One row's bonus text, the bonuses expected from it in map order, and the number of its entries
// that are skipped with a warning.
struct BonusCase {
    const char* text;
    std::vector<std::pair<AttributeAddition, float>> bonuses;
    int warnings;
};

TEST_F(DataModuleTest, AttributeBonusesParseInRowOrder) {
    // Entries are type,value pairs separated by semicolons, and a closing semicolon adds nothing.
    // A repeated type keeps its first place but takes the last value: in the fourth case type 4
    // stays ahead of type 1 and ends at 0.25, not 0.1. In the last case "bad" has no value, 9 is
    // no known type and x is no number, which makes three warnings, while the entries around them
    // are kept.
    const std::vector<BonusCase> cases = {
        {"", {}, 0},
        {"0,0.3;2,0.2", {{AttributeAddition::Hp, 0.3f}, {AttributeAddition::AttackDamage, 0.2f}}, 0},
        {"3,-0.2;", {{AttributeAddition::AttackInterval, -0.2f}}, 0},
        {"4,0.1;1,0.5;4,0.25",
         {{AttributeAddition::AttackDistance, 0.25f}, {AttributeAddition::MoveSpeed, 0.5f}},
         0},
        {"1,0.2;bad;9,0.1;2,x;0,0.1",
         {{AttributeAddition::MoveSpeed, 0.2f}, {AttributeAddition::Hp, 0.1f}},
         3},
    };
    std::vector<ActorRow> rows;
    for (size_t i = 0; i < cases.size(); ++i)
        rows.push_back({static_cast<int>(i) + 1, cases[i].text});
    tables.Put("Actor_Item", ActorTable(rows));
    // Capturing starts before the module is built, so a warning counts whether it comes during
    // loading or at the first read of the bonuses.
    umbra::log::Capture log;
    ActorDataModule actors(manager);
    int warnings = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        const auto& map = actors.GetData(static_cast<int>(i) + 1)->DicAttributeAddition();
        // Copied into a vector so that the comparison covers the order as well as the contents.
        std::vector<std::pair<AttributeAddition, float>> parsed(map.begin(), map.end());
        EXPECT_EQ(parsed, cases[i].bonuses);
        warnings += cases[i].warnings;
    }
    // The sum runs over all cases, but only lines for actor 5 are counted, the row made from the
    // fifth case. A new case with warnings in another row would need its own count.
    EXPECT_EQ(log.Count("Actor_Item 5: bonus"), warnings);
}

using Mix = std::vector<std::pair<int32_t, int32_t>>;

// A level's guard mix, type and count in the module's order.
Mix MixOf(const LevelDataModule& levels, int id) {
    const auto& map = levels.GetData(id)->DicEnemy();
    return Mix(map.begin(), map.end());
}

TEST_F(DataModuleTest, LevelGuardMixKeepsFirstAppearanceOrder) {
    tables.Put("Level_Item",
               LevelTable({{1, "1,3;3,1"}, {2, "2,1;1,4;"}, {3, "1,2;1,5"}, {4, ""}, {5, "1,2;x;3,1"}}));
    umbra::log::Capture log;
    LevelDataModule levels(manager);
    const auto mix = [&](int id) { return MixOf(levels, id); };
    EXPECT_EQ(mix(1), (Mix{{1, 3}, {3, 1}}));
    EXPECT_EQ(mix(2), (Mix{{2, 1}, {1, 4}}));
    // A type named twice takes the later count; the two are not added, so 2 and 5 give 5, not 7.
    EXPECT_EQ(mix(3), (Mix{{1, 5}}));
    EXPECT_EQ(mix(4), Mix{});
    // The unreadable entry is skipped with a warning, and the entries on both sides of it stay.
    EXPECT_EQ(mix(5), (Mix{{1, 2}, {3, 1}}));
    EXPECT_EQ(log.Count("Level_Item 5: guard entry 'x'"), 1);
    EXPECT_EQ(levels.GetData(41), nullptr);
}

// A damaged row may ask for any number of guards; a level places what it holds, the first of its mix.
TEST_F(DataModuleTest, ALevelAskingForMoreGuardsThanItHoldsGetsTheFirstItHolds) {
    tables.Put("Level_Item",
               LevelTable({{1, "1,2147483647;3,5"}, {2, "1,5000;2,5000"}, {3, "1,5000;2,3191"}}));
    umbra::test::ExpectLoggedError cut("guards, more than the");
    umbra::log::Capture log;
    LevelDataModule levels(manager);
    const auto mix = [&](int id) { return MixOf(levels, id); };
    // The first type takes all 8191 places. Type 3 gets none but keeps its entry with a count of
    // 0, so code walking the mix must accept a zero.
    EXPECT_EQ(mix(1), (Mix{{1, 8191}, {3, 0}}));
    // Type 1 gets its full 5000 and type 2 the remaining 3191 of the 5000 it asked for.
    EXPECT_EQ(mix(2), (Mix{{1, 5000}, {2, 3191}}));
    EXPECT_EQ(mix(3), (Mix{{1, 5000}, {2, 3191}})) << "a full level is kept whole";
    // 2147483647 and 5 add up to 2147483652, which no 32-bit int can hold, so the total has to be
    // summed in a wider type for the limit and the message to be right.
    EXPECT_EQ(log.Count("Level_Item 1: 2147483652 guards, more than the 8191 a level holds"), 1);
    EXPECT_EQ(log.Count("Level_Item 2: 10000 guards"), 1);
    // 5000 and 3191 make exactly 8191. The limit itself is allowed, so nothing is logged.
    EXPECT_EQ(log.Count("Level_Item 3:"), 0);
}

TEST_F(DataModuleTest, GuardTypesAndRewards) {
    // Rewards are text in the table. Fractions are kept, spaces around the number are ignored, and
    // text that is no number counts as 0.
    tables.Put("Enemy_Item", EnemyTable({{1, 1, "50"}, {2, 2, "12.5"}, {3, 2, "abc"}, {4, 3, " 300 "}}));
    EnemyDataModule enemies(manager);
    EXPECT_EQ(enemies.GetData(2)->EnemyType(), EnemyType::Shield);
    EXPECT_EQ(enemies.GetData(2)->RewardGold(), 12.5);
    EXPECT_EQ(enemies.GetData(3)->RewardGold(), 0);
    // GetData takes either a row id or a guard type. Rows 2 and 3 are both of type Shield, and the
    // later one answers for the type, while each can still be found by its id.
    EXPECT_EQ(enemies.GetData(EnemyType::Shield)->DataTemp().ID, 3);
    EXPECT_EQ(enemies.GetData(EnemyType::Gold)->RewardGold(), 300);
    EXPECT_EQ(enemies.GetData(EnemyType::Normal)->DataTemp().ID, 1);
    EXPECT_EQ(enemies.GetData(9), nullptr);
}

// A type outside the three guard types describes no guard; the lowest int would overflow counting from 0.
TEST_F(DataModuleTest, RowsOfAnUnknownGuardTypeAreLeftOut) {
    // The rows cover both ends of int32_t and the values just outside the range, 0 and 4. Only row
    // 5 has a valid type.
    tables.Put("Enemy_Item", EnemyTable({{1, std::numeric_limits<int32_t>::min(), "1"},
                                         {2, 0, "2"},
                                         {3, 4, "3"},
                                         {4, std::numeric_limits<int32_t>::max(), "4"},
                                         {5, 1, "5"}}));
    umbra::test::ExpectLoggedError leftOut("is not between 1 and 3; the row is left out");
    umbra::log::Capture log;
    EnemyDataModule enemies(manager);
    // A row left out is missing from the lookup by id too, not just from the one by type.
    for (int id = 1; id <= 4; ++id)
        EXPECT_EQ(enemies.GetData(id), nullptr) << id;
    EXPECT_EQ(log.Count("is not between 1 and 3; the row is left out"), 4);
    EXPECT_TRUE(log.Contains("Enemy_Item 1: guard type -2147483648"));
    EXPECT_EQ(enemies.GetData(EnemyType::Normal)->DataTemp().ID, 5);
    // A valid type that no row describes gives null, so a lookup by type needs a check as well.
    EXPECT_EQ(enemies.GetData(EnemyType::Shield), nullptr);
}

TEST_F(DataModuleTest, MissionStatesComeFromTheStore) {
    // States are stored as numbers: 1 is complete, 2 is received, and a missing key means not
    // finished. They are set before the module is built because it has to find them there.
    Prefs::SetInt("Task_TaskState_2", 1);
    Prefs::SetInt("Task_TaskState_3", 2);
    tables.Put("Task_Item", NumberedTasks(6, "1.5E+3"));
    TaskDataModule tasks(manager);
    EXPECT_EQ(tasks.GetData(1)->TaskState(), TaskState::NotFinished);
    EXPECT_EQ(tasks.GetData(2)->TaskState(), TaskState::Complete);
    EXPECT_EQ(tasks.GetData(3)->TaskState(), TaskState::Received);
    // Rewards may be written with an exponent: 1.5E+3 is 1500.
    EXPECT_EQ(tasks.GetData(1)->RewardValue(), 1500);
    EXPECT_EQ(tasks.GetData(2)->Type(), TaskType::PerfectLevel);

    std::vector<int> ids;
    // A total of 0 asks for every open mission, and an empty function means that none is held.
    // Missions 2 and 3 drop out because of their stored states.
    for (const auto& item : tasks.GetDataArry(0, {}))
        ids.push_back(item->DataTemp().ID);
    EXPECT_EQ(ids, (std::vector<int>{1, 4, 5, 6}));
}

TEST_F(DataModuleTest, GetDataArrySkipsHeldAndFinishedMissions) {
    tables.Put("Task_Item", NumberedTasks(7));
    TaskDataModule tasks(manager);
    const auto ids = [&](int total, std::set<int> held) {
        std::vector<int> result;
        for (const auto& item : tasks.GetDataArry(total, [&](int id) { return held.contains(id); })) {
            result.push_back(item->DataTemp().ID);
        }
        return result;
    };
    EXPECT_EQ(ids(2, {}), (std::vector<int>{1, 2}));
    // Held missions do not use up the total: 1 and 3 are passed over and the search goes on to 4
    // to fill both places.
    EXPECT_EQ(ids(2, {1, 3}), (std::vector<int>{2, 4}));
    // A state set behind the module's back still keeps the mission out.
    tasks.GetData(2)->SetState(TaskState::Received);
    EXPECT_EQ(ids(3, {1}), (std::vector<int>{3, 4, 5}));
    // A negative total sets no limit, just like 0. Mission 2 is missing because it was set to
    // received above.
    EXPECT_EQ(ids(-1, {}), (std::vector<int>{1, 3, 4, 5, 6, 7}));
    // Six missions are held and the seventh is received, so nothing is left. Fewer missions than
    // asked for, even none, is a normal result.
    EXPECT_EQ(ids(10, {1, 3, 4, 5, 6, 7}), std::vector<int>{});
}

TEST_F(DataModuleTest, SetCompleteOnlyCompletesOpenMissions) {
    Prefs::SetInt("Task_TaskState_3", 2);
    tables.Put("Task_Item", NumberedTasks(4));
    TaskDataModule tasks(manager);
    // Made before the first change, so the single payload expected below covers every call in this
    // test.
    EventLog changes(EventNames::OnTaskStateChange);

    tasks.SetComplete(1);
    EXPECT_EQ(tasks.GetData(1)->TaskState(), TaskState::Complete);
    EXPECT_EQ(Prefs::GetInt("Task_TaskState_1"), 1);
    EXPECT_EQ(changes.payloads, std::vector<int>{1});

    tasks.SetComplete(1);  // already complete
    tasks.SetComplete(3);  // received before the module was built
    tasks.SetComplete(42); // no such mission
    // None of the three calls raised an event. Repeating a completion is harmless, and a received
    // mission cannot fall back to complete and be collected twice.
    EXPECT_EQ(changes.payloads, std::vector<int>{1});
    EXPECT_EQ(tasks.GetData(3)->TaskState(), TaskState::Received);

    std::vector<int> open;
    for (const auto& item : tasks.GetDataArry(0, {}))
        open.push_back(item->DataTemp().ID);
    EXPECT_EQ(open, (std::vector<int>{2, 4}));
}

// A module that does nothing but count how often the registry calls its two hooks.
class CountingModule : public DataModule<CountingModule> {
public:
    // The registry files modules under this name, so all instances of the class compete for one
    // place.
    static constexpr const char* ClassName = "CountingModule";
    void OnRegister() override { ++registered; }
    void OnUnregister() override { ++unregistered; }
    int registered = 0, unregistered = 0;
};

TEST_F(DataModuleTest, RegistryReplacesAndRemovesByName) {
    auto& registry = DataModuleManger::getInstance();
    // The registry is a singleton and may already hold modules, so it is emptied first.
    registry.ClearAll();
    EXPECT_EQ(DataModuleManger::GetDataModule<CountingModule>(), nullptr);

    auto first = std::make_shared<CountingModule>();
    auto second = std::make_shared<CountingModule>();
    registry.Register(first);
    // Registering under a taken name first takes out the module that was there, which is why the
    // first one has been unregistered once.
    registry.Register(second);
    EXPECT_EQ(first->registered, 1);
    EXPECT_EQ(first->unregistered, 1);
    EXPECT_EQ(DataModuleManger::GetDataModule<CountingModule>(), second);

    registry.Unregister(*first); // same name: removes the one registered
    EXPECT_EQ(second->unregistered, 1);
    EXPECT_EQ(DataModuleManger::GetDataModule<CountingModule>(), nullptr);
    // With nothing left under the name the call does nothing, so the count below stays at 1.
    registry.Unregister(*first);
    EXPECT_EQ(second->unregistered, 1);

    registry.Register(first);
    registry.ClearAll();
    // Registered twice and taken out twice, once by the replacement and once by ClearAll, which
    // calls OnUnregister too.
    EXPECT_EQ(first->unregistered, 2);
    EXPECT_EQ(DataModuleManger::GetDataModule<CountingModule>(), nullptr);
}

TEST_F(DataModuleTest, RegisterDataModuleReadsTheTablesInModuleOrder) {
    // No table is there: the order is what counts.
    umbra::test::ExpectLoggedError absent("not Find");
    // The mission module reports its absent table with a message of its own, so that one is
    // expected as well.
    umbra::test::ExpectLoggedError noMissions("the mission table could not be read");
    DataModuleManger::getInstance().RegisterDataModule();
    // Five modules make six requests, as the language module reads two tables. Moving a module in
    // the registration order changes this list.
    EXPECT_EQ(tables.requested,
              (std::vector<std::string>{"Pack/ExcelData/Enemy_Item", "Pack/ExcelData/Actor_Item",
                                        "Pack/ExcelData/Level_Item", "Pack/ExcelData/Language_Item",
                                        "Pack/ExcelData/Language_Config", "Pack/ExcelData/Task_Item"}));
    // Every module is registered even though its table is absent, so finding a module does not
    // mean that it holds any rows.
    EXPECT_NE(DataModuleManger::GetDataModule<EnemyDataModule>(), nullptr);
    EXPECT_NE(DataModuleManger::GetDataModule<ActorDataModule>(), nullptr);
    EXPECT_NE(DataModuleManger::GetDataModule<LevelDataModule>(), nullptr);
    EXPECT_NE(DataModuleManger::GetDataModule<LanguageDataModule>(), nullptr);
    EXPECT_NE(DataModuleManger::GetDataModule<TaskDataModule>(), nullptr);
}

} // namespace
