#pragma once
// A replay of timed touches for headless runs, one per line:
//
//     # moment  phase   x    y    [finger]
//     0         began   360  200
//     0.1       moved   380  260
//     12f       ended   380  260
//     20f       key     back
//
// The moment is seconds of game time, or a frame number with a trailing "f" (frame 1 is the first
// frame). Phases are began, moved, ended and canceled; a finger that does not move between its lines is
// stationary. A "key" line presses a key (only "back" exists) in that frame. Positions are pixels from the bottom left; moments and positions are finite numbers. Blank
// lines and text after '#' are ignored. A last line "120f end" names the frame the run ends on; no touch
// may follow it. Recorded runs are written in this same format (Text).
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace umbra {

class Input;

struct ScriptedTouch {
    double seconds = 0; // moment in game time, when frame is 0
    int64_t frame = 0;  // moment as a frame number, when above 0
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};
    int finger = 0;
    /// A key press instead of a touch; phase, position and finger then mean nothing.
    std::optional<Key> key;

    static ScriptedTouch KeyPress(int64_t frame, Key key) { return {0, frame, TouchPhase::Began, {0, 0}, 0, key}; }
};

class InputScript {
public:
    InputScript() = default;
    InputScript(std::vector<ScriptedTouch> touches, std::optional<int64_t> endFrame)
        : touches_(std::move(touches)), endFrame_(endFrame) {}

    /// Reads a script from a file; nothing, with the reason logged, when it cannot be read or parsed.
    static std::optional<InputScript> Load(const std::filesystem::path& file);
    /// Parses a script's text; source names it in the logged errors.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view source);

    /// Hands every touch whose moment has come by this time and frame to the input, in script order.
    void FeedDue(Input& input, double now, int64_t frame);
    bool Finished() const { return next_ >= touches_.size(); }
    const std::vector<ScriptedTouch>& Touches() const { return touches_; }
    /// The frame the run ends on, when the script names one.
    std::optional<int64_t> EndFrame() const { return endFrame_; }
    /// The script as Parse reads it back: every number written so that it reads back to the same bits.
    std::string Text() const;

private:
    std::vector<ScriptedTouch> touches_;
    std::optional<int64_t> endFrame_;
    size_t next_ = 0;
};

} // namespace umbra
