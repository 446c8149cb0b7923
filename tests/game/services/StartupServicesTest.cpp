/*
 * Checks start-up at two levels. The fixture tests load scene 0 inside the test process, step
 * frames by hand and read the SDK object and the recorded events directly. The run test instead
 * launches the built program twice as a separate process on one data folder, so it can judge only
 * by exit codes, error output and the files left behind. The second run must find the first run's
 * data, which is why both share the folder.
 */
#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsLog.h"
#include "game/root/GameApp.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <fstream>

namespace umbra {
namespace {

class StartupServicesTest : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        PrepareStartScenes();
    }
};

TEST_F(StartupServicesTest, StartingTheGameStartsTheSdkLogsTheEntryOnceAndForwardsPauses) {
    ASSERT_TRUE(engine->LoadScene(0));
    Frames(20);
    EXPECT_TRUE(sdk->Initialised());
    // Comparing the whole list catches a wrong name as well as a repeated entry.
    EXPECT_EQ(Events(), std::vector<std::string>{"entergametotal"});

    engine->SendApplicationPause(true);
    EXPECT_TRUE(sdk->Paused());
    engine->SendApplicationPause(false);
    EXPECT_FALSE(sdk->Paused());
    // Resuming must not count as a new start, and a late second entry would need frames to show
    // up.
    Frames(20);
    EXPECT_EQ(Events().size(), 1u);
}

// The built program on a fresh data folder, twice: each start appends its entry to the analytics file,
// and the packaged app key reaches the SDK without reaching the log.
TEST(ServicesRunTest, EachStartAppendsItsEntryToTheAnalyticsFile) {
    test::TempFolder folder;
    const std::string data = (folder / "data").string();
    std::string log;
    for (int run = 0; run < 2; ++run) {
        const test::ToolRun result =
            test::RunTool("umbra", {"--headless", "--data-dir", data, "--frames", "30"});
        // A failed run stops the test here, as the entry count below assumes two good runs.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        log += result.err;
    }
    std::ifstream in(folder / "data" / AnalyticsLog::kFileName);
    std::vector<std::string> entries;
    for (std::string line; std::getline(in, line);) {
        ASSERT_TRUE(nlohmann::json::accept(line)) << line;
        entries.push_back(nlohmann::json::parse(line)["event"]);
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"entergametotal", "entergametotal"}));
    EXPECT_NE(log.find("Advert SDK: simulator initialised"), std::string::npos) << log;

    std::ifstream settings(std::string(UMBRA_ASSET_DIR) + "/Settings/build.json");
    const std::string key = nlohmann::json::parse(settings).at("advert.appKey");
    EXPECT_EQ(log.find(key), std::string::npos);
    EXPECT_EQ(test::ReadFileBytes(folder / "data" / "umbra.log").find(key), std::string::npos);
}

} // namespace
} // namespace umbra
