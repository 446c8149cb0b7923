// Held missions: drawn, counted, completed, collected and replaced, restored from the store, and kept over
// a restart of the application on one data folder.
#include "game/player/PlayerInfo.h"

#include "engine/core/Log.h"
#include "engine/platform/DesktopBridge.h"
#include "engine/store/Prefs.h"
#include "game/frame/EventNames.h"
#include "game/tables/format/TableResources.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

using umbra::Prefs;
using umbra::test::EventRecorder;
using umbra::test::TaskRow;
using umbra::test::TaskTable;
using Held = std::vector<std::pair<int32_t, int32_t>>;

// Plays PlayerInfo's missions through drawing, counting, collecting and restarting, and checks
// each result both in the live profile and in what was stored. A mission lives in two places: the
// held set with its progress, saved as "id,progress;" pieces under CurrTaskIDArray, and its state,
// saved under a Task_TaskState_ key of its own. The order of start-up matters throughout: tables
// and stored values first, then RegisterModules, which builds the modules from them, then Init,
// which restores the held set or draws a new one. The helpers below read the held set in its own
// order, the stored string and the state in the module.
Held HeldOf(const PlayerInfo& player) {
    return {player.DicTaskID().begin(), player.DicTaskID().end()};
}

std::string Stored() {
    // The fallback tells a set that was never written from one written empty, which is what an
    // exhausted table stores.
    return Prefs::GetString("CurrTaskIDArray").value_or("<absent>");
}

TaskState StateOf(int id) {
    // Asks the module registered at this moment, so the answer follows the latest RegisterModules.
    // The id must be in the table, as the row is used without a check.
    return PlayerInfo::TaskDataModule()->GetData(id)->TaskState();
}

using MissionProgressTest = umbra::test::PlayerFixture;

// A draw takes up to four missions that are neither complete nor received, each at progress 0.
// With 2 and 3 finished out of six rows, it passes over them and takes 1, 4, 5 and 6.
TEST_F(MissionProgressTest, AFirstSetIsDrawnFromTheOpenMissionsInTableOrder) {
    struct Case {
        const char* name;
        int rows;
        std::vector<std::pair<int, TaskState>> states; // stored before start-up
        Held held;
        const char* stored;
    };
    const Case cases[] = {
        {"the first four", 6, {}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, "1,0;2,0;3,0;4,0;"},
        {"finished missions are skipped",
         6,
         {{2, TaskState::Complete}, {3, TaskState::Received}},
         {{1, 0}, {4, 0}, {5, 0}, {6, 0}},
         "1,0;4,0;5,0;6,0;"},
        {"a short table gives a short set", 2, {}, {{1, 0}, {2, 0}}, "1,0;2,0;"},
        {"an exhausted table gives none", 1, {{1, TaskState::Received}}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty store, or Init would restore the set saved by the case before
        // instead of drawing one.
        Prefs::OpenInMemory();
        std::vector<TaskRow> rows;
        for (int id = 1; id <= c.rows; ++id)
            rows.push_back({id, TaskType::Kills, 3});
        tables.Put("Task_Item", TaskTable(rows));
        // Written before RegisterModules, because the module takes the stored states when it is
        // built.
        for (const auto& [id, state] : c.states)
            Prefs::SetInt("Task_TaskState_" + std::to_string(id), static_cast<int>(state));
        PlayerInfo profile;
        RegisterModules();
        profile.Init();
        EXPECT_EQ(HeldOf(profile), c.held);
        EXPECT_EQ(Stored(), c.stored);
    }
}

// Mission 1 wants 3 kills: two single counts leave it open at 2, the third completes it, stores
// state 1 and raises one event that carries the mission's id.
TEST_F(MissionProgressTest, CountingCompletesAtTheTargetAndThenStops) {
    Started();
    EventRecorder changed(EventNames::OnTaskStateChange);
    player.SetTaskProgress(TaskType::Kills, 1);
    player.SetTaskProgress(TaskType::Kills, 1);
    EXPECT_EQ(StateOf(1), TaskState::NotFinished);
    EXPECT_EQ(Stored(), "1,2;2,0;3,0;4,0;");
    player.SetTaskProgress(TaskType::Kills, 1);
    EXPECT_EQ(StateOf(1), TaskState::Complete);
    EXPECT_EQ(Prefs::GetInt("Task_TaskState_1"), 1);
    ASSERT_EQ(changed.calls.size(), 1u);
    EXPECT_EQ(changed.calls[0].As<int32_t>(), 1);

    player.SetTaskProgress(TaskType::Kills, 1);
    EXPECT_EQ(Stored(), "1,3;2,0;3,0;4,0;") << "a complete mission does not count on";
    EXPECT_EQ(changed.calls.size(), 1u);

    // The count of 5 goes in whole to both level missions, whose targets are 2 and 1. Progress is
    // not cut to the target; completion only stops the counts that come later.
    player.SetTaskProgress(TaskType::LevelNum, 5);
    EXPECT_EQ(HeldOf(player), (Held{{1, 3}, {2, 5}, {3, 0}, {4, 5}}))
        << "both level missions count, past the target";
    EXPECT_EQ(StateOf(2), TaskState::Complete);
    EXPECT_EQ(StateOf(4), TaskState::Complete);

    // Overwriting the stored string shows that the next save writes the whole set from memory
    // again, even though the only mission of this kind, 6, is not held.
    Prefs::SetString("CurrTaskIDArray", "stale");
    player.SetTaskProgress(TaskType::SkinNum, 1);
    EXPECT_EQ(Stored(), "1,3;2,5;3,0;4,5;") << "counting a kind nobody holds still saves";
}

// A win without a hit feeds two kinds at once, LevelNum for missions 2 and 4 and PerfectLevel for
// mission 3. In the second level mission 2 goes from 1 to 2, while mission 4 stays at 1 because it
// was complete at its target of 1.
TEST_F(MissionProgressTest, APerfectWinCountsTwiceAndAHitOrReviveOnce) {
    Started();
    player.StartGame();
    player.LevelComplete();
    EXPECT_EQ(player.CurrLevel(), 2);
    EXPECT_EQ(Prefs::GetInt("CurrLevel"), 2);
    EXPECT_EQ(HeldOf(player), (Held{{1, 0}, {2, 1}, {3, 1}, {4, 1}}));

    player.StartGame();
    player.IsCurrLevelHit(true);
    player.SetHp(0);
    player.Restart();
    player.LevelComplete();
    EXPECT_EQ(player.CurrLevel(), 3);
    EXPECT_EQ(HeldOf(player), (Held{{1, 0}, {2, 2}, {3, 1}, {4, 1}}));
}

// The answer depends on being held and not on the state, so mission 3 still counts once it is
// complete. Mission 5 is the VideoNum one and comes after the four that were drawn.
TEST_F(MissionProgressTest, IsHaveTaskSeesHeldMissionsInAnyState) {
    Started();
    player.SetTaskProgress(TaskType::PerfectLevel, 1);
    EXPECT_EQ(StateOf(3), TaskState::Complete);
    EXPECT_TRUE(player.IsHaveTask(TaskType::Kills));
    EXPECT_TRUE(player.IsHaveTask(TaskType::PerfectLevel));
    EXPECT_FALSE(player.IsHaveTask(TaskType::VideoNum)) << "in the table but not held";
    EXPECT_FALSE(player.IsHaveTask(TaskType::SkinNum));
}

// The analytics events sent through the activity, each as "name=value".
std::vector<std::string> Analytics(const umbra::DesktopBridge& bridge) {
    std::vector<std::string> events;
    for (const umbra::BridgeCall& call : bridge.ActivityCalls("UMengLogEvent")) {
        // The first argument is the event's name and has to be there, as at() throws without it;
        // the value after it is optional.
        std::string event = umbra::BridgeString(call.args.at(0));
        if (call.args.size() > 1) event += "=" + umbra::BridgeString(call.args[1]);
        events.push_back(event);
    }
    return events;
}

// What the save holds at the moment a collection marks its mission received: a kill there must leave the
// mission complete and unpaid, not received and unpaid.
TEST_F(MissionProgressTest, ACollectionReachesTheSaveAsOneChange) {
    // The save has to be a real file here, so that a second reader can open it while the
    // collection is still under way.
    umbra::test::TempFolder data;
    ASSERT_TRUE(Prefs::Open(data.Path()));
    Started();
    player.SetTaskProgress(TaskType::LevelNum, 2); // completes 2 and 4
    std::optional<int32_t> savedState;
    std::optional<std::string> savedGold;
    // Opens the file afresh on each call and so sees what has reached the disk, not what Prefs
    // holds in memory. A key that is not in the file comes back as nullopt.
    const auto readSave = [&] {
        umbra::KeyValueStore reader;
        ASSERT_TRUE(reader.OpenReadOnly(data / Prefs::kFileName));
        savedState = reader.GetInt("Task_TaskState_2");
        savedGold = reader.GetString("Item_Gold");
    };
    const int tag = 0;
    // The handler is known by the tag's address and its number, since the function inside it
    // cannot be compared. Remove needs the same pair.
    EventManager::GameEvent onChange(&tag, 1, [&](const EventData&) { readSave(); });
    EventManager::Add(EventNames::OnTaskStateChange, onChange);
    // The state event is raised in the middle of this call. The handler reads the file then and
    // must still find state 1 and no gold; once the call has returned, state 2 and the 100 gold
    // are there together.
    player.OnReceivedTaskReward(2);
    EventManager::Remove(EventNames::OnTaskStateChange, onChange);
    EXPECT_EQ(savedState, 1) << "still complete";
    EXPECT_EQ(savedGold, std::nullopt) << "still unpaid";
    readSave();
    EXPECT_EQ(savedState, 2);
    EXPECT_EQ(savedGold, "100");
    // Leaves the file before the temporary folder goes out of scope at the end of the test.
    Prefs::OpenInMemory();
}

TEST_F(MissionProgressTest, CollectingPaysAndTheNextMissionTakesItsPlace) {
    Started();
    const auto& bridge = umbra::DesktopBridge::InstallNew();
    player.SetTaskProgress(TaskType::LevelNum, 2); // completes 2 and 4
    // The recorders start after missions 2 and 4 were completed, so the single state change they
    // see is the one to received.
    EventRecorder changed(EventNames::OnTaskStateChange);
    EventRecorder paid(EventNames::ITEM_NUM_CHANGE);
    EventRecorder received(EventNames::OnReceivedTaskReward);
    std::vector<std::string> order;
    const int tag = 0;
    EventManager::GameEvent onPaid(&tag, 1, [&](const EventData&) { order.push_back("paid"); });
    // Takes the stored set at the moment of the event, which shows that the replacement has been
    // saved by the time listeners hear of the reward. It shares the tag with onPaid, so its number
    // has to differ.
    EventManager::GameEvent onReceived(&tag, 2,
                                       [&](const EventData&) { order.push_back("received " + Stored()); });
    EventManager::Add(EventNames::ITEM_NUM_CHANGE, onPaid);
    EventManager::Add(EventNames::OnReceivedTaskReward, onReceived);

    player.OnReceivedTaskReward(2);
    EXPECT_EQ(StateOf(2), TaskState::Received);
    EXPECT_EQ(Prefs::GetInt("Task_TaskState_2"), 2);
    EXPECT_DOUBLE_EQ(PlayerInfo::GetItemType(ItemType::Gold, 0), 100);
    // Mission 5, the next open one in the table, takes the second place, where 2 stood, and is not
    // added at the end. Mission 4 keeps its progress of 2 and waits to be collected.
    EXPECT_EQ(HeldOf(player), (Held{{1, 0}, {5, 0}, {3, 0}, {4, 2}}));
    EXPECT_EQ(order, (std::vector<std::string>{"paid", "received 1,0;5,0;3,0;4,2;"}));
    ASSERT_EQ(changed.calls.size(), 1u);
    EXPECT_EQ(changed.calls[0].As<int32_t>(), 2);
    ASSERT_EQ(paid.calls.size(), 1u);
    EXPECT_EQ(paid.calls[0].As<ItemType>(), ItemType::Gold);
    EXPECT_EQ(Analytics(bridge), std::vector<std::string>{"missioncomplete=2"});

    // Each collection refills its own place for as long as the table has open missions.
    player.SetTaskProgress(TaskType::VideoNum, 1);
    // Mission 6 is the last open one and takes the place of 4. Collecting 5 then finds no
    // successor, so its place is closed and three missions remain. The gold adds up to 100 + 100 +
    // 250 = 450.
    player.OnReceivedTaskReward(4);
    EXPECT_EQ(HeldOf(player), (Held{{1, 0}, {5, 1}, {3, 0}, {6, 0}}));
    player.OnReceivedTaskReward(5);
    EXPECT_DOUBLE_EQ(PlayerInfo::GetItemType(ItemType::Gold, 0), 450);
    EXPECT_EQ(HeldOf(player), (Held{{1, 0}, {3, 0}, {6, 0}})) << "the table has run out";
    EXPECT_EQ(Stored(), "1,0;3,0;6,0;");
    EXPECT_EQ(Analytics(bridge),
              (std::vector<std::string>{"missioncomplete=2", "missioncomplete=4", "missioncomplete=5"}));
    // Both handlers write to the local order list, so they must be gone before it is destroyed;
    // the recorders take themselves out in their destructors.
    EventManager::Remove(EventNames::ITEM_NUM_CHANGE, onPaid);
    EventManager::Remove(EventNames::OnReceivedTaskReward, onReceived);
}

TEST_F(MissionProgressTest, CollectingAMissionThatIsNotCompleteDoesNothing) {
    Started();
    player.SetTaskProgress(TaskType::PerfectLevel, 1);
    player.OnReceivedTaskReward(3);
    // Installed after mission 3 was collected, so that the event sent for that collection does not
    // count against the empty list expected below.
    const auto& bridge = umbra::DesktopBridge::InstallNew();
    const std::string before = Stored();
    EventRecorder changed(EventNames::OnTaskStateChange);
    EventRecorder paid(EventNames::ITEM_NUM_CHANGE);
    EventRecorder received(EventNames::OnReceivedTaskReward);
    // Four different reasons to refuse. Mission 3 has already been paid and replaced by 5, and 6
    // is in the table but was never drawn, so the held set is 1, 2, 5 and 4 throughout.
    for (int id : {1, 3, 6, 99})
        player.OnReceivedTaskReward(id); // open, received, not held, unknown
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(changed.calls.empty());
    EXPECT_TRUE(paid.calls.empty());
    EXPECT_TRUE(received.calls.empty());
    EXPECT_TRUE(Analytics(bridge).empty());
    EXPECT_EQ(StateOf(1), TaskState::NotFinished);
}

// A stored set is topped up to four only when a piece had to be dropped; a short but readable one
// stays short. From "x;3,1;4;1,z;" only 3 survives, and the draw then adds 1, 2 and 4 at progress
// 0. A repeated id keeps its first place and takes its last progress, so 3 stays in front with 5.
TEST_F(MissionProgressTest, AStoredSetIsRestoredAsItStands) {
    struct Case {
        const char* name;
        const char* stored;
        Held held;
        bool logged;
    };
    const Case cases[] = {
        {"order and progress kept, not topped up", "3,1;1,2;", {{3, 1}, {1, 2}}, false},
        {"a repeated id keeps the last progress", "3,1;1,2;3,5;", {{3, 5}, {1, 2}}, false},
        {"empty pieces are skipped", ";3,1;;1,2", {{3, 1}, {1, 2}}, false},
        {"unreadable pieces are dropped and replaced",
         "x;3,1;4;1,z;",
         {{3, 1}, {1, 0}, {2, 0}, {4, 0}},
         true},
        {"unknown missions are dropped and replaced", "99,4;2,1;", {{2, 1}, {1, 0}, {3, 0}, {4, 0}}, true},
        {"a received mission is dropped and replaced", "6,0;2,1;", {{2, 1}, {1, 0}, {3, 0}, {4, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::OpenInMemory();
        Prefs::SetString("CurrTaskIDArray", c.stored);
        Prefs::SetInt("Task_TaskState_6", static_cast<int>(TaskState::Received));
        // Built only for the cases that drop something, and before Init, which is where the error
        // is logged.
        std::optional<umbra::test::ExpectLoggedError> dropped;
        if (c.logged) dropped.emplace("dropped the held mission");
        umbra::log::Capture log;
        PlayerInfo profile;
        RegisterModules();
        profile.Init();
        EXPECT_EQ(HeldOf(profile), c.held);
        EXPECT_EQ(log.Contains("dropped the held mission"), c.logged);
    }
}

// A table that did not read cannot tell which stored missions still exist: the run has no missions and the
// stored set and states wait, as they were, for a run whose table reads again.
TEST_F(MissionProgressTest, AMissionTableThatDidNotReadLeavesTheStoredProgressAlone) {
    // Copied before the loop, because the cases overwrite or erase this entry and each of them
    // needs the intact table again for its repaired run.
    const auto good = tables.files.at("Pack/ExcelData/Task_Item");
    auto cutShort = good;
    cutShort.resize(cutShort.size() - 3);
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> table;
    };
    const Case cases[] = {
        {"random bytes",
         LocalModels::ReadWholeFile(UMBRA_SOURCE_DIR "/tests/game/tables/fixtures/random-64-bytes")},
        {"cut short", cutShort},
        {"missing", std::nullopt},
    };
    const std::string held = "1,5;2,3;3,0;4,0;";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::OpenInMemory();
        Prefs::SetString("CurrTaskIDArray", held);
        Prefs::SetInt("Task_TaskState_2", static_cast<int>(TaskState::Complete));
        if (c.table)
            tables.Put("Task_Item", *c.table);
        else
            tables.files.erase("Pack/ExcelData/Task_Item");
        {
            // The expected errors live only in this block. The repaired run below lies outside it
            // and reads the good table.
            umbra::test::ExpectLoggedError unread("Pack/ExcelData/Task_Item");
            umbra::test::ExpectLoggedError noMissions("the mission table could not be read");
            umbra::test::ExpectLoggedError kept("the held missions stay stored as they are");
            umbra::log::Capture log;
            PlayerInfo damaged;
            RegisterModules();
            damaged.Init();
            // These calls would save missions in an ordinary run: a win, a count and a collection.
            // SetTaskProgress saves even when nobody holds the kind, so without a guard the empty
            // set would replace the stored one here.
            damaged.LevelComplete();
            damaged.SetTaskProgress(TaskType::Kills, 3);
            damaged.OnReceivedTaskReward(2);
            EXPECT_TRUE(HeldOf(damaged).empty());
            EXPECT_EQ(Stored(), held);
            EXPECT_EQ(Prefs::GetInt("Task_TaskState_2"), static_cast<int>(TaskState::Complete));
            EXPECT_TRUE(log.Contains("Pack/ExcelData/Task_Item"));
            EXPECT_TRUE(log.Contains("the held missions stay stored as they are"));
            EXPECT_FALSE(log.Contains("dropped the held mission"));
        }
        tables.Put("Task_Item", good);
        // A new profile on the same store, with no value written in between: it can show the old
        // progress and the completed mission 2 only if the damaged run left them alone.
        PlayerInfo repaired;
        RegisterModules();
        repaired.Init();
        EXPECT_EQ(HeldOf(repaired), (Held{{1, 5}, {2, 3}, {3, 0}, {4, 0}}));
        EXPECT_EQ(StateOf(2), TaskState::Complete);
    }
}

// The stored level number enters the profile at start-up and grows with each win: neither may leave the
// range of level numbers, and a win at the top still counts for the missions.
TEST_F(MissionProgressTest, TheLevelNumberStaysInItsRange) {
    // One more win at this value would overflow the int32_t, so the level stays where it is and a
    // warning is logged.
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        int32_t stored;
        int32_t started;
        int32_t afterAWin;
        bool warned;
    };
    const Case cases[] = {
        {"an ordinary level", 7, 7, 8, false},
        {"one below the top", top - 1, top - 1, top, false},
        {"the top stays", top, top, top, true},
        {"zero is level 1", 0, 1, 2, true},
        {"the lowest number is level 1", std::numeric_limits<int32_t>::min(), 1, 2, true},
    };
    // Level numbers run from 1 to the top. A stored 0 or a negative number starts as 1 and becomes
    // 2 after the win, while the top starts and ends as itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::OpenInMemory();
        Prefs::SetInt("CurrLevel", c.stored);
        // Opened before Init, so that it catches both warnings: the one for a stored number that
        // is too low and the one for a win at the top.
        umbra::log::Capture log;
        PlayerInfo profile;
        RegisterModules();
        profile.Init();
        EXPECT_EQ(profile.CurrLevel(), c.started);
        profile.StartGame();
        profile.LevelComplete();
        EXPECT_EQ(profile.CurrLevel(), c.afterAWin);
        EXPECT_EQ(Prefs::GetInt("CurrLevel"), c.afterAWin);
        EXPECT_EQ(profile.DicTaskID().Find(4), 1) << "the win counts for the level missions";
        EXPECT_EQ(log.Contains("level number"), c.warned);
    }
}

TEST_F(MissionProgressTest, ProgressSurvivesARestartOnTheSameDataFolder) {
    umbra::test::TempFolder data;
    // Uses the shipped tables instead of the fixture's small ones, so the values expected below
    // are read from the modules or from the first run, not written out.
    LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
    // The store is opened first because the modules read the mission states from it as they are
    // built, and Init needs both.
    const auto startUp = [&](PlayerInfo& profile) {
        ASSERT_TRUE(Prefs::Open(data.Path()));
        DataModuleManger::getInstance().RegisterDataModule();
        profile.Init();
    };
    // Drops the modules as well as the store, so the second run has to build its mission states
    // from the file.
    const auto quit = [] {
        DataModuleManger::getInstance().ClearAll();
        Prefs::Close();
    };

    {
        PlayerInfo first;
        startUp(first);
        const Held drawn = HeldOf(first);
        ASSERT_EQ(drawn.size(), 4u);
        // A positive amount adds to the balance here: both runs expect 500 plus the mission's
        // reward.
        first.Cost(ItemType::Gold, 500, false);
        first.StartGame();
        first.LevelComplete();
        // The shipped first set holds a one-win perfect-level mission: collect it.
        int collected = 0;
        // Only remembers the id. Collecting inside the loop would change the held set while it is
        // being walked.
        for (const auto& [id, progress] : first.DicTaskID())
            if (PlayerInfo::TaskDataModule()->GetData(id)->TaskState() == TaskState::Complete) collected = id;
        ASSERT_NE(collected, 0);
        const double reward = PlayerInfo::TaskDataModule()->GetData(collected)->RewardValue();
        first.OnReceivedTaskReward(collected);
        first.SetTaskProgress(TaskType::Kills, 4);
        first.OnSkinUnLock(4);
        first.OnSkinEquip(4);
        EXPECT_DOUBLE_EQ(PlayerInfo::GetItemType(ItemType::Gold, 0), 500 + reward);

        // Taken after the last change and before the store is closed, as the picture the second
        // run has to match.
        const Held before = HeldOf(first);
        const std::string storedBefore = Stored();
        const float interval = first.AttackInterval();
        quit();

        PlayerInfo second;
        startUp(second);
        EXPECT_EQ(second.CurrLevel(), 2);
        EXPECT_DOUBLE_EQ(PlayerInfo::GetItemType(ItemType::Gold, 0), 500 + reward);
        EXPECT_EQ(HeldOf(second), before);
        EXPECT_EQ(Stored(), storedBefore);
        EXPECT_EQ(StateOf(collected), TaskState::Received);
        // Stops the test on a missing actor before the next line reads through the pointer.
        ASSERT_NE(second.CurrActor(), nullptr);
        EXPECT_EQ(second.CurrActor()->DataTemp().ID, 4);
        EXPECT_FLOAT_EQ(second.AttackInterval(), interval);
        EXPECT_TRUE(second.IsDie()) << "a new run starts before any level";
        quit();
    }
    Prefs::OpenInMemory();
}

} // namespace
