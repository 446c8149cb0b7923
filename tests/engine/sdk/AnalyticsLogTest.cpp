/*
 * Drives the analytics log through a temporary folder and reads the written file back as text, so
 * the checks rest on what reached the disk. The fixture pins the UTC clock before a test, then
 * closes the log and lifts the clock afterwards, because both are static state that would
 * otherwise leak into the next test.
 */
#include "engine/sdk/AnalyticsLog.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "tests/support/LoggedErrors.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace umbra {
namespace {

// A line that is not JSON fails the test through EXPECT_TRUE but is left out of the result,
// because parse would throw on it. The line count the caller compares then falls short as well.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << "not JSON: " << line;
        if (nlohmann::json::accept(line)) lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        DateTime::SetUtcClock([] { return *DateTime::FromCivil(2026, 3, 4, 5, 6, 7); });
    }
    void TearDown() override {
        AnalyticsLog::Close();
        DateTime::SetUtcClock({});
    }
    test::TempFolder data;
};

TEST_F(AnalyticsLogTest, EveryEventIsOneJsonLineAppendedAcrossRuns) {
    ASSERT_TRUE(AnalyticsLog::Open(data.Path()));
    EXPECT_EQ(AnalyticsLog::Path(), data / AnalyticsLog::kFileName);
    EXPECT_TRUE(AnalyticsLog::Append("umeng", "enterlevel", "3"));
    EXPECT_TRUE(AnalyticsLog::Append("native", "shop", {{"item", "sword \"long\"\n"}, {"price", "5"}}));
    // The bytes ff and fe cannot occur in UTF-8, and c3 lacks its second byte. Each of the two in
    // the event name must come back as its own ef bf bd, the encoding of U+FFFD.
    EXPECT_TRUE(AnalyticsLog::Append("umeng", "bad\xff\xfe text", "\xc3"));
    AnalyticsLog::Close();
    ASSERT_TRUE(AnalyticsLog::Open(data.Path()));
    EXPECT_TRUE(AnalyticsLog::Append("umeng", "entergametotal", ""));

    const auto lines = ReadLines(data / AnalyticsLog::kFileName);
    ASSERT_EQ(lines.size(), 4u) << "a second run appends";
    EXPECT_EQ(lines[0], (nlohmann::json{{"time", "2026-03-04T05:06:07.000Z"},
                                        {"service", "umeng"},
                                        {"event", "enterlevel"},
                                        {"value", "3"}}));
    EXPECT_EQ(lines[1]["value"]["item"], "sword \"long\"\n");
    EXPECT_EQ(lines[2]["event"], "bad\xef\xbf\xbd\xef\xbf\xbd text")
        << "broken UTF-8 becomes replacement characters";
    EXPECT_EQ(lines[3]["event"], "entergametotal");
}

TEST_F(AnalyticsLogTest, WithoutAnOpenFileEventsAreDroppedAndAnUnusableFolderIsReported) {
    EXPECT_FALSE(AnalyticsLog::Append("umeng", "enterskin", ""));
    test::ExpectLoggedError expected("cannot be opened");
    log::Capture capture;
    EXPECT_FALSE(AnalyticsLog::Open(data / "missing" / "folder"));
    EXPECT_EQ(capture.Count("cannot be opened"), 1);
    EXPECT_FALSE(AnalyticsLog::IsOpen());
    EXPECT_FALSE(AnalyticsLog::Append("umeng", "enterskin", ""));
}

} // namespace
} // namespace umbra
