/*
 * Renames a store file together with its journal companions. AsideName builds a stamped name and
 * counts upward until no file of the set would collide with it, and MoveAside then renames each
 * one that exists. Both go through the same suffix list, so a name found free is free for
 * everything that gets moved.
 */
#include "engine/store/MoveAside.h"

#include <array>
#include <ctime>
#include <system_error>

namespace umbra {
namespace {

constexpr std::array<const char*, 4> kCompanionSuffixes = {"", "-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    // Appends to the whole name instead of replacing the extension: "prefs.db" gives
    // "prefs.db-wal".
    return std::filesystem::path(file.native() + suffix);
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool AnyTaken(const std::filesystem::path& candidate) {
    std::error_code error;
    for (const char* suffix : kCompanionSuffixes)
        if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(candidate, suffix), error)))
            return true;
    return false;
}

} // namespace

std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string base = file.native() + ".damaged-" + TimeStamp();
    std::filesystem::path candidate(base);
    // The stamp only resolves seconds, so two calls within one second need the counter. Each try
    // starts again from base, giving "-1", then "-2", never "-1-2".
    for (int n = 1; AnyTaken(candidate); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& problem) {
    // Chosen once, so that the file and its companions keep matching names.
    const std::filesystem::path aside = AsideName(file);
    for (const char* suffix : kCompanionSuffixes) {
        const std::filesystem::path from = WithSuffix(file, suffix);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, error))) continue;
        std::filesystem::rename(from, WithSuffix(aside, suffix), error);
        if (error) {
            problem = "cannot rename " + from.string() + ": " + error.message();
            return std::nullopt;
        }
    }
    return aside;
}

} // namespace umbra
