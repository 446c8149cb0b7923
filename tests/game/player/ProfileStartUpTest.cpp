// The real start-up, run twice on one data folder with the shipped tables: what the first run earned is
// what the second run's profile starts from.
#include "game/player/PlayerInfo.h"

#include "engine/core/Settings.h"
#include "engine/store/Prefs.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/format/TableResources.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace umbra::test {
namespace {

using Held = std::vector<std::pair<int32_t, int32_t>>;

class ProfileStartUpTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine.reset(); // each launch makes its own
        CopyPackaged({"Prefab", "Texture", "Sound"});
        WriteAsset("Scenes/Loading.json", R"({"name": "Loading", "objects": [
            {"name": "GameApp", "components": [{"type": "GameApp"}]}]})");
        WriteAsset("Scenes/Main.json", R"({"name": "Main", "objects": []})");
    }

    /// Launches the application on the data folder and runs its start-up.
    PlayerInfo& Launch() {
        EXPECT_TRUE(Prefs::Open(data.Path()));
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        SetAppVersion("1.0.0");
        StartEngine();
        LoadBuildSettings();
        engine->SetBuildScenes({"Scenes/Loading", "Scenes/Main"});
        EXPECT_TRUE(engine->LoadScene(0));
        Frames(2);
        return PlayerInfo::getInstance();
    }
    /// Ends the application: the engine goes and the store is closed.
    void Quit() { engine.reset(); }

    TempFolder data;
};

Held HeldOf(const PlayerInfo& player) {
    return {player.DicTaskID().begin(), player.DicTaskID().end()};
}

TEST_F(ProfileStartUpTest, ASecondLaunchContinuesWhereTheFirstStopped) {
    PlayerInfo& first = Launch();
    ASSERT_NE(first.CurrActor(), nullptr);
    EXPECT_EQ(first.CurrLevel(), 1);
    const Held drawn = HeldOf(first);
    ASSERT_EQ(drawn.size(), 4u);
    for (const auto& [id, progress] : drawn)
        EXPECT_EQ(progress, 0) << id;

    first.StartGame();
    first.LevelComplete();
    first.SetTaskProgress(TaskType::Kills, 2);
    PlayerInfo::Cost(ItemType::Gold, 1234.5, false);
    const Held earned = HeldOf(first);
    ASSERT_NE(earned, drawn);
    std::vector<TaskState> states;
    for (const auto& [id, progress] : earned)
        states.push_back(PlayerInfo::TaskDataModule()->GetData(id)->TaskState());
    Quit();

    PlayerInfo& second = Launch();
    EXPECT_EQ(second.CurrLevel(), 2);
    EXPECT_DOUBLE_EQ(PlayerInfo::GetItemType(ItemType::Gold, 0), 1234.5);
    EXPECT_EQ(HeldOf(second), earned);
    for (size_t i = 0; i < earned.size(); ++i)
        EXPECT_EQ(PlayerInfo::TaskDataModule()->GetData(earned[i].first)->TaskState(), states[i])
            << earned[i].first;
    ASSERT_NE(second.CurrActor(), nullptr);
    EXPECT_EQ(second.CurrActor()->DataTemp().ID, 1);
}

} // namespace
} // namespace umbra::test
