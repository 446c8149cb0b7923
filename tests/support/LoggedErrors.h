#pragma once
// Every test executable fails a test that logs an error or an exception it did not declare: a hook that
// throws is caught and logged so that the frame goes on, and without this the test would pass over it.
// Warnings are left alone: they name what the machine lacks (a renderer, a decoder, the network) or
// content the code repairs, and a test machine may meet those without a fault of ours.
//
// A test that logs an error on purpose declares it for the scope that should log it:
//
//     ExpectLoggedError expected("Store: the file is damaged");
//     OpenDamagedStore();
//
// Every error or exception line whose text contains the fragment is then the guard's (the newest guard
// whose fragment matches takes it), and the test fails if none came before the guard ends. An error that
// only some machines log (no audio device) is allowed with AllowLoggedError instead.
#include <gtest/gtest.h>

#include <source_location>
#include <string>

namespace umbra::log {
struct Line;
}

namespace umbra::test {

/// Takes the error and exception lines containing its fragment while it lives, so that they fail nothing.
class LoggedErrorGuard {
public:
    ~LoggedErrorGuard();
    LoggedErrorGuard(const LoggedErrorGuard&) = delete;
    LoggedErrorGuard& operator=(const LoggedErrorGuard&) = delete;

    const std::string& Fragment() const { return fragment_; }
    /// How many lines the guard has taken so far.
    int Count() const;

protected:
    LoggedErrorGuard(std::string fragment, bool required, std::source_location where);

private:
    friend class LoggedErrorWatch;
    std::string fragment_;
    bool required_;
    std::source_location where_;
    int count_ = 0;
};

/// Declares that an error or exception containing the fragment is logged while the guard lives, at
/// least once; fails the test when none is.
class ExpectLoggedError : public LoggedErrorGuard {
public:
    explicit ExpectLoggedError(std::string fragment, std::source_location where = std::source_location::current())
        : LoggedErrorGuard(std::move(fragment), true, where) {}
};

/// Lets an error that depends on the machine, not on the code under test (no sound card, say), come or
/// not; the test must not depend on it either way.
class AllowLoggedError : public LoggedErrorGuard {
public:
    explicit AllowLoggedError(std::string fragment, std::source_location where = std::source_location::current())
        : LoggedErrorGuard(std::move(fragment), false, where) {}
};

/// The gtest listener that watches the log for every test; the test main installs it.
class LoggedErrorWatch : public ::testing::EmptyTestEventListener {
public:
    /// Appends the watch to the program's listeners (after the printer, so a failure it raises at a
    /// test's end is printed with that test).
    static void Install();

    /// What was logged between tests (a suite's own set-up) is charged to the test that starts next.
    void OnTestStart(const ::testing::TestInfo& test) override { ReportUnexpected(test.file(), test.line()); }
    void OnTestEnd(const ::testing::TestInfo& test) override { ReportUnexpected(test.file(), test.line()); }
    /// A suite's tear-down logs after its last test, and fails the suite.
    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override { ReportUnexpected(suite.name(), 0); }

private:
    /// Gives an error line to the newest guard that expects it, or keeps it as unexpected.
    static void Take(const log::Line& line);
    /// Fails the current test (or suite) at the place given for every line not declared since the last report.
    static void ReportUnexpected(const char* file, int line);
};

} // namespace umbra::test
