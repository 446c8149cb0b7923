/*
 * Tests the mission screen against a profile that holds four missions out of a table of five.
 * Progress reaches the missions through the profile or through a watched video, and the open
 * screen's entries follow it. Collecting, or the video that completes a video mission, pays the
 * reward and puts the next mission of the table in the same place. The tables must be put before
 * Start, and SetUp does both, so a test begins with a fresh set of missions.
 */
#include "game/screens/TaskUI.h"
#include "game/ui/effects/UICurrencyCollect.h"
#include "tests/game/screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace umbra::test {
namespace {

using EventList = std::vector<std::string>;
using IdList = std::vector<int32_t>;

class TaskUITest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        tables.Put("Actor_Item", ActorTable({{1, ""}}));
        // Missions 1 to 4 are held at first and 5 waits as the one replacement. Two missions count
        // levels and two count videos, so one event can concern several of them. The reward of 5
        // is deliberately unreadable, to show that it counts as 0.
        tables.Put("Task_Item", TaskTable({{1, TaskType::Kills, 3},
                                           {2, TaskType::LevelNum, 2, ItemType::Gold, "1500"},
                                           {3, TaskType::VideoNum, 1, ItemType::Gold, "250"},
                                           {4, TaskType::VideoNum, 2, ItemType::Gold, "300"},
                                           {5, TaskType::LevelNum, 1, ItemType::Gold, "no number"}}));
        Start();
    }

    static PlayerInfo& Player() { return PlayerInfo::getInstance(); }
    static TaskUI* Open() { return UIManager::getInstance().Open<TaskUI>(); }
    /// The missions the shown entries stand for, top to bottom.
    static IdList ShownIds(const TaskUI* screen) {
        IdList ids;
        // Entries are reused and may stay in the list while hidden, so hidden ones are skipped;
        // their mission would be out of date.
        for (const auto& entry : screen->listTaskItem)
            if (Shown(entry.Get())) ids.push_back(entry->TaskData()->DataTemp().ID);
        return ids;
    }
    // Finds a mission's entry among the shown ones, or null. An entry can stand for another
    // mission after a reward, so look it up again instead of keeping the pointer.
    static TaskItem* Entry(const TaskUI* screen, int32_t id) {
        for (const auto& entry : screen->listTaskItem)
            if (Shown(entry.Get()) && entry->TaskData()->DataTemp().ID == id) return entry.Get();
        return nullptr;
    }
    /// Which of collect, video and the unfinished mark an entry shows.
    static std::vector<bool> Controls(const TaskItem* entry) {
        return {Shown(entry->btnCollect.Get()), Shown(entry->btnVideo.Get()),
                Shown(entry->notFinished.Get())};
    }
    static int CoinEffects(const TaskItem* entry) {
        int playing = 0;
        // Counts the effects still playing under the entry, so a finished one left among its
        // children does not count.
        for (UICurrencyCollect* effect : entry->GetGameObject()->GetComponentsInChildren<UICurrencyCollect>())
            playing += effect->isPlaying() ? 1 : 0;
        return playing;
    }
};

const std::vector<bool> CollectOnly{true, false, false};
const std::vector<bool> VideoOnly{false, true, false};
const std::vector<bool> MarkOnly{false, false, true};

TEST_F(TaskUITest, TheHeldMissionsShowInHeldOrderAndACollectedOneIsReplacedInItsPlace) {
    TaskUI* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ShownIds(screen), (IdList{1, 2, 3, 4}));
    TaskItem* second = Entry(screen, 2);
    EXPECT_EQ(second->lblDes->text, "Win 2 levels");
    EXPECT_EQ(second->lblRewardGold->text, "1.50K");
    EXPECT_EQ(second->lblState->text, "0/2");

    // Completes mission 2 with 2 of 2 levels. Mission 5 counts levels too but is not held yet, so
    // it starts unfinished when it takes over the place.
    Player().SetTaskProgress(TaskType::LevelNum, 2);
    EXPECT_EQ(Controls(second), CollectOnly) << "the entry follows its mission's completion";
    SetGold(10);
    second->btnCollect->Press();
    EXPECT_DOUBLE_EQ(Gold(), 1510);
    EXPECT_EQ(ShownIds(screen), (IdList{1, 5, 3, 4}));
    EXPECT_EQ(screen->listTaskItem[1].Get(), second) << "the entry is reused for the replacement";
    EXPECT_EQ(second->lblDes->text, "Win a level");
    EXPECT_EQ(second->lblRewardGold->text, "0") << "a reward that is no number reads as 0";
    EXPECT_EQ(Controls(second), MarkOnly);
    EXPECT_EQ(CoinEffects(second), 1) << "the collected reward's coins fly inside the entry";
    EXPECT_EQ(Events(), (EventList{"entermission", "missioncomplete=2"}));
}

TEST_F(TaskUITest, AnUnfinishedOrdinaryMissionShowsItsProgressAndOnlyTheMark) {
    Player().SetTaskProgress(TaskType::Kills, 1);
    TaskUI* screen = Open();
    TaskItem* kills = Entry(screen, 1);
    EXPECT_EQ(Controls(kills), MarkOnly);
    EXPECT_EQ(kills->lblState->text, "1/3");
    // Progress is added to what is there: 1 + 2 reaches the 3 kills needed.
    Player().SetTaskProgress(TaskType::Kills, 2);
    EXPECT_EQ(Controls(kills), CollectOnly);
    EXPECT_EQ(kills->lblState->text, "1/3") << "a complete mission keeps the last progress it showed";
}

TEST_F(TaskUITest, AVideoCountsForEveryVideoMissionAndPaysOnlyTheOneItCompletes) {
    TaskUI* screen = Open();
    EXPECT_EQ(Controls(Entry(screen, 3)), VideoOnly);
    EXPECT_EQ(Controls(Entry(screen, 4)), VideoOnly);
    SetGold(0);

    // The video is started from mission 4 but counts for 3 as well. Mission 4 stands at 1/2, while
    // 3 is complete at 1/1 and waits for its collect button, so the gold stays 0.
    Entry(screen, 4)->btnVideo->Press();
    WatchToTheEnd();
    sdk->Close();
    Frames(2);
    EXPECT_DOUBLE_EQ(Gold(), 0) << "one video of two pays nothing";
    EXPECT_EQ(Entry(screen, 4)->lblState->text, "1/2");
    EXPECT_EQ(Controls(Entry(screen, 4)), VideoOnly);
    EXPECT_EQ(Controls(Entry(screen, 3)), CollectOnly) << "the one-video mission completed alongside";

    Entry(screen, 4)->btnVideo->Press();
    WatchToTheEnd();
    sdk->Close();
    Frames(2);
    // Mission 4 pays its 300 without a collect press, and mission 5 takes the fourth place.
    EXPECT_DOUBLE_EQ(Gold(), 300) << "the second video completes and pays it at once";
    EXPECT_EQ(ShownIds(screen), (IdList{1, 2, 3, 5}));
    EXPECT_EQ(CoinEffects(screen->listTaskItem[3].Get()), 1);

    Entry(screen, 3)->btnCollect->Press();
    // Mission 3 adds its 250 to the 300. The table is used up by now, so its place closes and
    // three entries remain.
    EXPECT_DOUBLE_EQ(Gold(), 550);
    EXPECT_EQ(ShownIds(screen), (IdList{1, 2, 5})) << "the table has no mission left to draw";
}

TEST_F(TaskUITest, AOneVideoMissionIsPaidAndReplacedByItsFirstVideo) {
    TaskUI* screen = Open();
    SetGold(0);
    Entry(screen, 3)->btnVideo->Press();
    WatchToTheEnd();
    // The reward is there as soon as the video has run to its end, before the player closes it.
    EXPECT_DOUBLE_EQ(Gold(), 250);
    EXPECT_EQ(ShownIds(screen), (IdList{1, 2, 5, 4}));
    EXPECT_EQ(Entry(screen, 4)->lblState->text, "1/2") << "the same video counted for the other one";
    EXPECT_EQ(CoinEffects(screen->listTaskItem[2].Get()), 1);
}

TEST_F(TaskUITest, AVideoThatIsNotWatchedCountsNothing) {
    // With no video to be had, the press must leave the mission's progress and its video button as
    // they were.
    Settings::Set("advert.videoAvailable", false);
    TaskUI* screen = Open();
    Entry(screen, 3)->btnVideo->Press();
    WatchToTheEnd();
    EXPECT_EQ(Entry(screen, 3)->lblState->text, "0/1");
    EXPECT_EQ(Controls(Entry(screen, 3)), VideoOnly);
    EXPECT_EQ(Player().DicTaskID().Find(3), 0);
}

TEST_F(TaskUITest, EveryOpeningLogsTheVisitAndRebuildsTheList) {
    TaskUI* screen = Open();
    UIManager::getInstance().Close<TaskUI>();
    Player().SetTaskProgress(TaskType::Kills, 3);
    // Taking the reward while the screen is closed changes the held missions without an open list
    // to follow it, so the next opening has to show 5 in the place of 1.
    Player().OnReceivedTaskReward(1); // collected elsewhere while the screen was closed
    Open();
    EXPECT_EQ(ShownIds(screen), (IdList{5, 2, 3, 4}));
    screen->btnBack->Press();
    EXPECT_FALSE(Shown(screen));
    Open();
    // Still four entries after three openings: they are used again and not added anew.
    EXPECT_EQ(screen->listTaskItem.size(), 4u);
    EXPECT_EQ(Events(), (EventList{"entermission", "missioncomplete=1", "entermission", "entermission"}));
}

} // namespace
} // namespace umbra::test
