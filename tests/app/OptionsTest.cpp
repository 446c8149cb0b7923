/*
 * Feeds argument lists to ParseOptions and checks both ways it can end: with filled options, or
 * with a result that tests false and a reason in error. Each test walks a table of cases, puts the
 * joined arguments in the trace so that a failure names its case, and gives every parse a fresh
 * error text. Good cases carry their own check function, bad ones a piece of the expected message.
 * The program itself is not started.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace umbra::app {
namespace {

// check is a plain function pointer, so the lambdas in the table cannot capture anything; each
// works only from the Options it is handed.
struct GoodCase {
    std::vector<std::string> args;
    void (*check)(const Options&);
};

TEST(OptionsTest, GoodArgumentsFillTheirFields) {
    const GoodCase cases[] = {
        {{},
         [](const Options& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.noRender);
             EXPECT_TRUE(o.recordFile.empty());
             EXPECT_FALSE(o.frames);
             // fixedDt is dereferenced in a later case, so it tests false here only because
             // nothing was set; a stored 0 would test true.
             EXPECT_FALSE(o.fixedDt);
             EXPECT_FALSE(o.width);
             EXPECT_TRUE(o.screenshot.empty());
             EXPECT_TRUE(o.scene.empty());
             EXPECT_FALSE(o.autoplay);
             EXPECT_TRUE(o.language.empty());
         }},
        {{"--headless", "--autoplay", "6", "--record", "run.txt"},
         [](const Options& o) {
             EXPECT_EQ(o.autoplay, 6);
             EXPECT_EQ(o.recordFile, "run.txt");
         }},
        {{"--size", "1080x1920"},
         [](const Options& o) {
             EXPECT_EQ(o.width, 1080);
             EXPECT_EQ(o.height, 1920);
         }},
        {{"--headless", "--frames", "3", "--screenshot", "out/shot.png"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 3);
             EXPECT_EQ(o.screenshot, "out/shot.png");
         }},
        {{"--screenshot", "shot.png"}, [](const Options& o) { EXPECT_FALSE(o.frames); }},
        {{"--input", "touches.txt"}, [](const Options& o) { EXPECT_EQ(o.inputFile, "touches.txt"); }},
        {{"--no-render", "--record", "run.txt", "--input", "in.txt"},
         [](const Options& o) {
             EXPECT_TRUE(o.noRender);
             // Turning off drawing does not turn on headless mode: the two flags are set
             // separately.
             EXPECT_FALSE(o.headless);
             EXPECT_EQ(o.recordFile, "run.txt");
             EXPECT_EQ(o.inputFile, "in.txt");
         }},
        {{"--scene", "assets/Scenes/VisualTest.json"},
         [](const Options& o) { EXPECT_EQ(o.scene, "assets/Scenes/VisualTest.json"); }},
        {{"--fixed-dt", "0.02", "--seed", "7"},
         [](const Options& o) {
             EXPECT_FLOAT_EQ(*o.fixedDt, 0.02f);
             EXPECT_EQ(o.seed, 7u);
         }},
        {{"--assets", "a", "--data-dir", "d", "--settings", "s.json", "--log"},
         [](const Options& o) {
             EXPECT_EQ(o.assetsDir, "a");
             EXPECT_EQ(o.dataDir, "d");
             EXPECT_EQ(o.settingsFile, "s.json");
             EXPECT_TRUE(o.log);
         }},
        {{"--language", "zh"}, [](const Options& o) { EXPECT_EQ(o.language, "zh"); }},
        {{"--language", "en"}, [](const Options& o) { EXPECT_EQ(o.language, "en"); }},
        {{"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
    };
    for (const GoodCase& c : cases) {
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        std::string error;
        auto options = ParseOptions(c.args, error);
        // This has to be an ASSERT, because the next line dereferences options. The first good
        // case that is refused therefore ends the whole test.
        ASSERT_TRUE(options) << error;
        c.check(*options);
    }
}

TEST(OptionsTest, BadArgumentsAreRefusedWithAReason) {
    struct BadCase {
        std::vector<std::string> args;
        std::string errorPart;
    };
    // The size cases break the form with a missing half, a zero, a minus sign and a third number,
    // while 100000x100000 has the right form and is refused for its magnitude. Some arguments are
    // refused only together: --autoplay and --input each pass alone in the table above. ZH shows
    // that letter case counts.
    const BadCase cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "720"}, "WIDTHxHEIGHT"},
        {{"--size", "720x"}, "WIDTHxHEIGHT"},
        {{"--size", "0x1280"}, "WIDTHxHEIGHT"},
        {{"--size", "-720x1280"}, "WIDTHxHEIGHT"},
        {{"--size", "720x1280x3"}, "WIDTHxHEIGHT"},
        {{"--size", "100000x100000"}, "WIDTHxHEIGHT"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", ""}, "non-empty"},
        {{"--scene", ""}, "non-empty"},
        {{"--record"}, "--record needs a value"},
        {{"--record", ""}, "non-empty"},
        {{"--headless", "--no-render", "--screenshot", "shot.png"}, "--no-render draws none"},
        {{"--frames", "0", "--screenshot", "shot.png"}, "at least one frame"},
        {{"--frames", "-1"}, "whole number"},
        {{"--frames", "ten"}, "whole number"},
        {{"--fixed-dt", "0"}, "between 0 and 1"},
        {{"--fixed-dt", "2"}, "between 0 and 1"},
        {{"--seed", "x"}, "whole number"},
        {{"--autoplay"}, "--autoplay needs a value"},
        {{"--autoplay", "0"}, "at least 1"},
        {{"--autoplay", "two"}, "at least 1"},
        {{"--autoplay", "2", "--input", "touches.txt"}, "choose one"},
        {{"--language"}, "--language needs a value"},
        {{"--language", "fr"}, "--language takes en or zh, not 'fr'"},
        {{"--language", "ZH"}, "en or zh"},
        {{"--window"}, "unknown option '--window'"},
    };
    for (const BadCase& c : cases) {
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        std::string error;
        // Nothing is dereferenced here, so EXPECT is enough, and the remaining cases still run
        // after a failure.
        EXPECT_FALSE(ParseOptions(c.args, error));
        // Matching only a part lets the rest of a message be reworded without touching the table.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

} // namespace
} // namespace umbra::app
