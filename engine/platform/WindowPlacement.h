#pragma once
// Where the player left the window, kept in the data folder for the next start (never in the save: it
// belongs to the machine, not to the player's progress).
#include <filesystem>
#include <optional>

namespace umbra {

struct WindowPlacement {
    int x = 0, y = 0;          // top left, in screen units
    int width = 0, height = 0; // the windowed size, kept while full screen
    bool fullscreen = false;

    /// The placement written at the last close; none (a damaged file is logged) when there is none.
    static std::optional<WindowPlacement> Load(const std::filesystem::path& file);
    /// Writes the placement beside the file and renames it over it; false (logged) on failure.
    bool Save(const std::filesystem::path& file) const;
};

} // namespace umbra
