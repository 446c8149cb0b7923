#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace umbra {
namespace {

using test::RunTool;

// The built program, run headless the way scripts and content checks run it.
class AppRunTest : public ::testing::Test {
protected:
    test::ToolRun Umbra(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--data-dir", (folder_ / "data").string()});
        return RunTool("umbra", args);
    }
    /// The size of a PNG file; {0, 0} when it cannot be read.
    static SDL_Point PngSize(const std::filesystem::path& file) {
        SDL_Surface* picture = IMG_Load(file.c_str());
        if (!picture) return {0, 0};
        SDL_Point size{picture->w, picture->h};
        SDL_FreeSurface(picture);
        return size;
    }

    test::TempFolder folder_;
};

TEST_F(AppRunTest, HeadlessRunWritesAScreenshotOfTheAskedSize) {
    const auto shot = folder_ / "startup.png";
    auto run = Umbra({"--frames", "3", "--size", "90x160", "--screenshot", shot.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    SDL_Point size = PngSize(shot);
    EXPECT_EQ(size.x, 90);
    EXPECT_EQ(size.y, 160);
}

TEST_F(AppRunTest, TerminatedRunEndsCleanlyAndStillWritesItsLastFrame) {
    const auto shot = folder_ / "interrupted.png";
    // No frame limit: only the signal ends the run, as when a player closes the window or presses Ctrl-C.
    std::string command =
        "timeout --preserve-status -s TERM 2 " + test::ShellQuoted(std::string(UMBRA_BIN_DIR) + "/umbra") +
        " --headless --size 90x160 --data-dir " + test::ShellQuoted((folder_ / "data").string()) +
        " --screenshot " + test::ShellQuoted(shot.string()) + " 2>/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    SDL_Point size = PngSize(shot);
    EXPECT_EQ(size.x, 90);
    EXPECT_EQ(size.y, 160);
}

TEST_F(AppRunTest, SceneOptionTakesAFileOrAResourcePath) {
    for (const std::string& scene : {std::string("Scenes/VisualTest"),
                                     std::string(UMBRA_SOURCE_DIR) + "/assets/Scenes/VisualTest.json"}) {
        SCOPED_TRACE(scene);
        const auto shot = folder_ / "scene.png";
        std::filesystem::remove(shot);
        auto run =
            Umbra({"--frames", "2", "--size", "72x128", "--scene", scene, "--screenshot", shot.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        SDL_Point size = PngSize(shot);
        EXPECT_EQ(size.x, 72);
        EXPECT_EQ(size.y, 128);
    }
}

TEST_F(AppRunTest, FailuresEndWithAReasonAndANonZeroCode) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string reason;
    };
    const Case cases[] = {
        {{"--frames", "2", "--scene", "Scenes/NoSuchScene"}, 1, "neither a file nor a resource"},
        {{"--frames", "2", "--screenshot", "/no/such/folder/shot.png"}, 1, "Cannot save the screenshot"},
        {{"--size", "wide"}, 2, "--size takes WIDTHxHEIGHT"},
        {{"--frames", "2", "--settings", folder_.Path().string()},
         1,
         "Settings file '" + folder_.Path().string() + "' cannot be read: it is not a regular file"},
        {{"--frames", "2", "--input", folder_.Path().string()},
         1,
         "The input script '" + folder_.Path().string() + "' cannot be read: it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        auto run = Umbra(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

// The packaged tree as built, but for a main scene of the wrong shape: start-up loads it behind the loading
// screen, so the failure shows only once the load has run.
TEST_F(AppRunTest, AMainSceneThatCannotBeReadEndsTheRunWithAnError) {
    const auto assets = folder_ / "assets";
    std::filesystem::copy(UMBRA_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    std::ofstream(assets / "Scenes" / "Main.json", std::ios::trunc) << R"({"name": "Main", "objects": 5})";
    auto run = Umbra({"--assets", assets.string(), "--frames", "600"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("The game cannot go on: the scene being loaded could not be read"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("Main"), std::string::npos) << "the scene's own error names it";
}

} // namespace
} // namespace umbra
