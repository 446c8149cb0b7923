#pragma once
// Where analytics events go on platforms without the analytics services: one JSON object per line,
// appended to a file in the player's data folder, so a run's events can be read back by people and
// checks. Each line carries the UTC time, the service the event was meant for, the event's name and
// its value (a string, or an object of string pairs). Lines are flushed as they are written, so a killed
// process loses at most the line it was writing.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>

namespace umbra {

class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    /// Appends to <dataDir>/analytics.jsonl from now on; false (logged) when it cannot be opened.
    static bool Open(const std::filesystem::path& dataDir);
    /// Stops writing.
    static void Close();
    static bool IsOpen();
    /// The open file's path; empty when none is open.
    static std::filesystem::path Path();

    /// Appends one event; false when no file is open (the event is dropped) or writing failed (logged).
    /// Text that is not valid UTF-8 is written with replacement characters, so every line stays JSON.
    static bool Append(std::string_view service, std::string_view event, const nlohmann::json& value);
};

} // namespace umbra
