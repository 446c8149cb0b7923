/*
 * Appends events to one process-wide file, opened by Open and closed by Close or at the engine's
 * end. Every public method takes the same mutex, so threads can log at once without mixing their
 * lines.
 */
#include "engine/sdk/AnalyticsLog.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace umbra {
namespace {

// The mutex guards both the stream and the path; hold it for any use of either.
struct Sink {
    std::mutex mutex;
    std::ofstream file;
    std::filesystem::path path;
};

Sink& TheSink() {
    static Sink sink;
    return sink;
}

[[maybe_unused]] const bool closedWhenTheEngineEnds =
    ProcessState::Register("the analytics file", ResetAt::End, [] { AnalyticsLog::Close(); });

std::string UtcTimestamp() {
    const DateTime::Civil t = DateTime::UtcNow().ToCivil();
    char text[32];
    // A four-digit year gives 24 characters, which fit the buffer with their terminator.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, static_cast<int>(t.subsecondTicks / DateTime::TicksPerMillisecond));
    return text;
}

} // namespace

bool AnalyticsLog::Open(const std::filesystem::path& dataDir) {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    // Opening a stream that is already open fails, so the earlier file is closed first.
    sink.file.close();
    sink.path = dataDir / kFileName;
    sink.file.open(sink.path, std::ios::app | std::ios::binary);
    if (sink.file) return true;
    log::Error("The analytics file '" + sink.path.string() + "' cannot be opened; events are dropped");
    sink.path.clear();
    return false;
}

void AnalyticsLog::Close() {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    sink.file.close();
    sink.path.clear();
}

bool AnalyticsLog::IsOpen() {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    return sink.file.is_open();
}

std::filesystem::path AnalyticsLog::Path() {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    return sink.path;
}

bool AnalyticsLog::Append(std::string_view service, std::string_view event, const nlohmann::json& value) {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    if (!sink.file.is_open()) return false;
    const nlohmann::json line = {
        {"time", UtcTimestamp()}, {"service", service}, {"event", event}, {"value", value}};
    // Line breaks inside strings are escaped by the dump, so each event stays on one line.
    sink.file << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    sink.file.flush();
    // Tested after the flush, because a failed write may only show once the buffer is written out.
    if (sink.file) return true;
    log::Error("Writing the analytics file '" + sink.path.string() + "' failed; the event " +
               std::string(event) + " is lost");
    // Without clearing the error state, every later event would fail too.
    sink.file.clear();
    return false;
}

} // namespace umbra
