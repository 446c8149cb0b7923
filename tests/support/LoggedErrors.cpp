#include "tests/support/LoggedErrors.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace umbra::test {
namespace {

// Lines come from worker threads too (network, store checks), so the guards and the lines wait here
// under a lock of their own.
struct Watch {
    std::mutex mutex;
    std::vector<LoggedErrorGuard*> guards;
    std::vector<std::string> unexpected;
    std::unique_ptr<log::Tap> tap;
};

Watch* installed = nullptr;

bool IsFailure(log::Level level) { return level == log::Level::Error || level == log::Level::Exception; }

// A test that fails in a loop would otherwise print the same line thousands of times.
constexpr size_t kLinesShown = 5;

} // namespace

void LoggedErrorWatch::Take(const log::Line& line) {
    if (!IsFailure(line.level)) return;
    Watch& watch = *installed;
    std::lock_guard lock(watch.mutex);
    auto claimant = std::find_if(watch.guards.rbegin(), watch.guards.rend(), [&](LoggedErrorGuard* guard) {
        return line.text.find(guard->Fragment()) != std::string::npos;
    });
    if (claimant != watch.guards.rend()) {
        ++(*claimant)->count_;
        return;
    }
    watch.unexpected.push_back((line.level == log::Level::Exception ? "exception: " : "error: ") + line.text);
}

LoggedErrorGuard::LoggedErrorGuard(std::string fragment, bool required, std::source_location where)
    : fragment_(std::move(fragment)), required_(required), where_(where) {
    if (!installed) {
        ADD_FAILURE_AT(where_.file_name(), where_.line())
            << "A logged error guard needs the test main of tests/support, which watches the log";
        return;
    }
    std::lock_guard lock(installed->mutex);
    installed->guards.push_back(this);
}

LoggedErrorGuard::~LoggedErrorGuard() {
    if (!installed) return;
    {
        std::lock_guard lock(installed->mutex);
        std::erase(installed->guards, this);
    }
    if (required_ && count_ == 0)
        ADD_FAILURE_AT(where_.file_name(), where_.line())
            << "an error or exception containing \"" << fragment_ << "\" was expected in the log; none came";
}

int LoggedErrorGuard::Count() const {
    if (!installed) return count_;
    std::lock_guard lock(installed->mutex);
    return count_;
}

void LoggedErrorWatch::Install() {
    // Never destroyed: the log's own statics may go first at exit, and a tap must not outlive them.
    installed = new Watch;
    installed->tap = std::make_unique<log::Tap>(&LoggedErrorWatch::Take);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LoggedErrorWatch);
}

void LoggedErrorWatch::ReportUnexpected(const char* file, int line) {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(installed->mutex);
        lines.swap(installed->unexpected);
    }
    if (lines.empty()) return;
    std::string shown;
    for (size_t i = 0; i < std::min(lines.size(), kLinesShown); ++i) shown += "\n  " + lines[i];
    if (lines.size() > kLinesShown) shown += "\n  ... and " + std::to_string(lines.size() - kLinesShown) + " more";
    ADD_FAILURE_AT(file, line) << lines.size() << " unexpected line(s) in the log (declare one the test means with "
                  << "ExpectLoggedError, tests/support/LoggedErrors.h):" << shown;
}

} // namespace umbra::test
