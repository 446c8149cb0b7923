/*
 * Turns a window placement into a small JSON file and back. Load hands out only a complete
 * placement whose numbers pass a range check; a missing file gives nothing without a log line,
 * while an unreadable or implausible one is logged. Save writes a sibling file first and renames
 * it over the old one, so the old placement stays whole until the new one is complete.
 */
#include "engine/platform/WindowPlacement.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

namespace umbra {
namespace {

// Smaller is no window to play in, larger no screen there is; a file that says so was not ours.
constexpr int kSmallest = 50;
constexpr int kLargest = 16384;

// Sizes include both limits, positions exclude them: x = -1920, a screen left of the main one,
// passes, while a width of 49 or an x of 16384 fails.
bool Plausible(const WindowPlacement& p) {
    auto inRange = [](int v) { return v >= kSmallest && v <= kLargest; };
    auto onSomeScreen = [](int v) { return v > -kLargest && v < kLargest; };
    return inRange(p.width) && inRange(p.height) && onSomeScreen(p.x) && onSomeScreen(p.y);
}

} // namespace

std::optional<WindowPlacement> WindowPlacement::Load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, bad text gives a discarded value; at() then throws on it, so broken
    // syntax and missing keys end in the same catch.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    WindowPlacement placement;
    try {
        placement = {json.at("x").get<int>(), json.at("y").get<int>(), json.at("width").get<int>(),
                     json.at("height").get<int>(), json.at("fullscreen").get<bool>()};
    } catch (const nlohmann::json::exception&) {
        log::Error("The window placement '" + file.string() + "' cannot be read; the window opens as new");
        return std::nullopt;
    }
    if (Plausible(placement)) return placement;
    log::Error("The window placement '" + file.string() + "' is off every screen; the window opens as new");
    return std::nullopt;
}

bool WindowPlacement::Save(const std::filesystem::path& file) const {
    const nlohmann::json json = {{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}};
    std::filesystem::path part = file;
    part += ".part";
    {
        // The block closes the stream before the rename, which Windows can refuse for an open
        // file.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << "\n";
        if (!out.flush()) {
            log::Error("The window placement '" + file.string() + "' cannot be written");
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (!error) return true;
    log::Error("The window placement '" + file.string() + "' cannot be written: " + error.message());
    std::filesystem::remove(part, error);
    return false;
}

} // namespace umbra
