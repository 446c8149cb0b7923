/*
 * Runs RunGuarded on a call that throws a standard exception, one that throws an int and one that
 * returns, checking the result, the log and how often the subject is built.
 */
#include "engine/core/RunGuarded.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace umbra {
namespace {

TEST(RunGuardedTest, AFailureOfAnyKindIsLoggedWithItsSubjectAndReported) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* logged; // nullptr: nothing is logged
    };
    const Case cases[] = {
        {"standard exception", [] { throw std::runtime_error("boom"); }, "Thing failed: boom"},
        {"anything else thrown", [] { throw 7; }, "Thing failed with an unknown error"},
        {"no failure", [] {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled only in cases that log; the optional keeps the expectation alive past the guarded
        // call, to the end of the loop pass.
        std::optional<test::ExpectLoggedError> expected;
        if (c.logged) expected.emplace(c.logged);
        log::Capture capture;
        int subjectsBuilt = 0;
        // The subject comes as a callable, not a finished string, so the counter can show whether
        // it was asked for.
        bool ranThrough = RunGuarded(c.call, [&] {
            ++subjectsBuilt;
            return "Thing";
        });
        EXPECT_EQ(ranThrough, c.logged == nullptr);
        if (c.logged) {
            ASSERT_EQ(capture.Lines().size(), 1u);
            EXPECT_EQ(capture.Lines()[0].level, log::Level::Exception);
            EXPECT_EQ(capture.Lines()[0].text, c.logged);
        } else {
            EXPECT_TRUE(capture.Lines().empty());
            EXPECT_EQ(subjectsBuilt, 0) << "a call that runs through pays nothing for its subject";
        }
    }
}

} // namespace
} // namespace umbra
