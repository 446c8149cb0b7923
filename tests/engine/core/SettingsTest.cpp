// Settings from files and the command line: files that cannot be read, and numbers read only inside the
// range their user can work with.
#include "engine/core/Settings.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace umbra::test {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    // The run the settings are read for; its end clears them for the next test.
    Engine engine;
    TempFolder folder;
};

TEST_F(SettingsTest, FilesThatCannotBeReadAreRefusedWithTheirName) {
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before it is loaded.
    std::ofstream(folder / "broken.json") << "{ \"a\": ";
    std::ofstream(folder / "list.json") << "[1, 2]";
    std::ofstream(folder / "good.json") << R"({"timeService.port": 8443})";
    // Valid JSON grammar, but the largest double is about 1.8e308, so the number cannot be held.
    std::ofstream(folder / "huge.json") << R"({"advert.videoSeconds": 1e380})";
    const struct {
        const char* name;
        std::filesystem::path file;
        bool loads;
        // Only a part of the expected message; the file name is checked separately. It stays
        // unused for the file that loads.
        const char* why;
    } cases[] = {
        {"a folder", folder.Path(), false, "it is not a regular file"},
        {"a missing file", folder / "none.json", false, "it does not exist"},
        {"not JSON", folder / "broken.json", false, "cannot be read: it is not valid JSON"},
        {"not an object", folder / "list.json", false, "is not a JSON object"},
        {"a number beyond any double", folder / "huge.json", false, "it holds a number out of range"},
        {"a sound file", folder / "good.json", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ExpectLoggedError> refused;
        // A file that loads gets no expectation, and the empty capture below then shows that
        // success is silent.
        if (!c.loads) refused.emplace(c.why);
        log::Capture capture;
        EXPECT_EQ(Settings::LoadFile(c.file), c.loads);
        if (c.loads) {
            EXPECT_TRUE(capture.Lines().empty());
        } else {
            ASSERT_EQ(capture.Lines().size(), 1u);
            EXPECT_NE(capture.Lines()[0].text.find("'" + c.file.string() + "'"), std::string::npos);
            EXPECT_NE(capture.Lines()[0].text.find(c.why), std::string::npos) << capture.Lines()[0].text;
        }
    }
    // The default is 0, so 8443 can only have come from the file: the load stored its values and
    // did not just return true.
    EXPECT_EQ(Settings::GetInt("timeService.port", 0, 0, 65535), 8443);
}

TEST_F(SettingsTest, WholeNumbersAreReadOnlyInsideTheirRange) {
    // The C++ literal picks the JSON kind: 3000 is stored as an integer, 2500.0 as floating point
    // and the uint64_t maximum as unsigned. The reader must therefore handle all three number
    // kinds, and check the size before narrowing to int.
    const struct {
        const char* name;
        nlohmann::json value;
        int read; // from 1 to 60000, default 10000
    } cases[] = {
        {"inside", 3000, 3000},
        {"the lowest", 1, 1},
        {"the highest", 60000, 60000},
        {"written with a point", 2500.0, 2500},
        {"zero, below", 0, 10000},
        {"negative", -1, 10000},
        {"past 32 bits", 4294967296, 10000},
        {"too large for an int", 1e10, 10000},
        {"larger than any integer", 1e300, 10000},
        {"not whole", 0.5, 10000},
        {"the largest unsigned", std::numeric_limits<uint64_t>::max(), 10000},
        {"infinite", std::numeric_limits<double>::infinity(), 10000},
        {"text", "3000", 10000},
        {"a flag", true, 10000},
        {"nothing", nullptr, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::Set("timeService.timeoutMs", c.value);
        // The default doubles as the mark of a refusal, so no accepted row may use 10000 as its
        // value, although it lies inside the range.
        const bool refused = c.read == 10000;
        std::optional<ExpectLoggedError> refusal;
        if (refused) refusal.emplace("Setting 'timeService.timeoutMs' is ");
        log::Capture capture;
        EXPECT_EQ(Settings::GetInt("timeService.timeoutMs", 10000, 1, 60000), c.read);
        // The message shows the value as JSON text, so the string row appears in quotes. JSON has
        // no infinity, and dump writes it as null, so that row expects the same text as the null
        // row.
        EXPECT_EQ(capture.Count("Setting 'timeService.timeoutMs' is " + c.value.dump() +
                                ", not a whole number from 1 to 60000; the default 10000 is used"),
                  refused ? 1 : 0);
    }
    // The last row left a null stored, which counts as a wrong value and is logged. Clearing
    // removes the key itself, the one case where the default is used silently.
    Settings::Clear();
    log::Capture capture;
    EXPECT_EQ(Settings::GetInt("timeService.timeoutMs", 10000, 1, 60000), 10000);
    EXPECT_TRUE(capture.Lines().empty()) << "an absent setting is no mistake";
}

TEST_F(SettingsTest, NumbersAreReadOnlyInsideTheirRange) {
    // NaN compares false with both bounds, so a test for "below the minimum or above the maximum"
    // alone would let it through; its row guards that. The row for 3600 shows that the upper bound
    // belongs to the range.
    const struct {
        const char* name;
        nlohmann::json value;
        double read; // from 0.01 to 3600, default 5
    } cases[] = {
        {"inside", 2.5, 2.5},
        {"a whole number", 3, 3},
        {"the highest", 3600, 3600},
        {"zero, below", 0.0, 5},
        {"negative", -3.0, 5},
        {"above", 1e10, 5},
        {"infinite", std::numeric_limits<double>::infinity(), 5},
        {"not a number", std::nan(""), 5},
        {"text", "2", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::Set("advert.videoSeconds", c.value);
        std::optional<ExpectLoggedError> refused;
        // As with the whole numbers, the default marks a refusal: no accepted row may read 5.
        if (c.read == 5) refused.emplace("Setting 'advert.videoSeconds' is ");
        log::Capture capture;
        EXPECT_EQ(Settings::GetDouble("advert.videoSeconds", 5, 0.01, 3600), c.read);
        EXPECT_EQ(capture.Count("Setting 'advert.videoSeconds' is "), c.read == 5 ? 1 : 0);
    }
}

} // namespace
} // namespace umbra::test
