/*
 * Turns script text into timed touches and key presses, writes them back as text, and plays them
 * into the input service. Load reads a file and passes its text to Parse, which checks each line
 * against the one before and gives up the whole script at the first bad line. FeedDue then walks
 * the list once, with next_ marking the first touch not yet handed over. Throughout, a frame above
 * 0 means the moment is a frame number, and frame 0 means it is in seconds.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

namespace umbra {
namespace {

// Infinite and not-a-number values read as numbers too, but no touch is ever there or then.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(out)) return false;
    // The whole word must be used up: for "12x" from_chars succeeds but stops at the x, so ptr
    // falls short of end and the word is refused.
    return ec == std::errc() && ptr == end;
}

// Stationary is left out of the list, so a script that names it gets a bad phase error.
std::optional<TouchPhase> ParsePhase(std::string_view word) {
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Canceled})
        if (word == PhaseName(phase)) return phase;
    return std::nullopt;
}

/// Reads "0.25" as seconds or "12f" as a frame; a moment before the start or a frame 0 is an error.
bool ParseMoment(std::string_view word, ScriptedTouch& touch) {
    // The suffix alone picks the unit. "12f" gives frame 12, while "inf" also ends in f and fails
    // because "in" is no integer. "0f" must fail, since a stored frame of 0 would read as seconds.
    if (word.ends_with('f'))
        return ParseNumber(word.substr(0, word.size() - 1), touch.frame) && touch.frame > 0;
    return ParseNumber(word, touch.seconds) && touch.seconds >= 0;
}

std::string ParseKeyLine(const std::vector<std::string>& words, ScriptedTouch& touch) {
    if (words.size() != 3) return "expected: moment key name";
    touch.key = KeyNamed(words[2]);
    if (!touch.key) return "bad key '" + words[2] + "' (back)";
    return {};
}

/// Parses one line's words into a touch or a key press, or says what is wrong with it.
std::string ParseLine(const std::vector<std::string>& words, ScriptedTouch& touch) {
    // Tested before the word count, so an incomplete line such as "20f key" gets the message about
    // key lines.
    if (words.size() >= 2 && words[1] == "key") {
        if (!ParseMoment(words[0], touch))
            return "bad moment '" + words[0] + "' (seconds, or a frame number and 'f')";
        return ParseKeyLine(words, touch);
    }
    if (words.size() < 4 || words.size() > 5) return "expected: moment phase x y [finger], or moment key name";
    if (!ParseMoment(words[0], touch))
        return "bad moment '" + words[0] + "' (seconds, or a frame number and 'f')";
    std::optional<TouchPhase> phase = ParsePhase(words[1]);
    if (!phase) return "bad phase '" + words[1] + "' (began, moved, ended or canceled)";
    touch.phase = *phase;
    if (!ParseNumber(words[2], touch.position.x) || !ParseNumber(words[3], touch.position.y))
        return "bad position '" + words[2] + " " + words[3] + "'";
    if (words.size() == 5 && (!ParseNumber(words[4], touch.finger) || touch.finger < 0))
        return "bad finger '" + words[4] + "'";
    return {};
}

/// Reads the frame of an end line ("120f end"); the end is a frame, never a moment in seconds.
std::string ParseEnd(const std::string& word, const std::vector<ScriptedTouch>& before, int64_t& frame) {
    ScriptedTouch moment;
    if (!ParseMoment(word, moment) || moment.frame == 0)
        return "bad end '" + word + "' (a frame number and 'f')";
    // An end on the same frame as the last touch is allowed: after a touch at 50f, "50f end"
    // passes and "40f end" fails. A last touch in seconds has frame 0, so it never trips this
    // check.
    if (!before.empty() && before.back().frame > moment.frame) return "end earlier than the line before";
    frame = moment.frame;
    return {};
}

// Without a precision, to_chars writes the fewest digits that read back to the same value of type
// T, so a float 0.1f becomes "0.1".
template <class T> std::string Shortest(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string MomentText(const ScriptedTouch& touch) {
    return touch.frame > 0 ? std::to_string(touch.frame) + "f" : Shortest(touch.seconds);
}

// Moments in different units can't be compared, so neither counts as earlier: "0.5" followed by
// "12f" is accepted. Equal moments pass too, which lets several fingers act at once.
bool Earlier(const ScriptedTouch& a, const ScriptedTouch& b) {
    bool sameUnit = (a.frame > 0) == (b.frame > 0);
    return sameUnit && (a.frame > 0 ? a.frame < b.frame : a.seconds < b.seconds);
}

} // namespace

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        log::Error("The input script '" + file.string() + "' cannot be read: " +
                   (std::filesystem::exists(file, error) ? "it is not a regular file" : "it does not exist"));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::Error("The input script '" + file.string() + "' cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view source) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;)
            words.push_back(word);
        // Blank and comment-only lines are skipped here, before the end check, so they may still
        // follow the end line.
        if (words.empty()) continue;
        std::string problem;
        if (script.endFrame_) {
            problem = "nothing may follow the end line";
        } else if (int64_t end = 0; words.size() == 2 && words[1] == "end") {
            problem = ParseEnd(words[0], script.touches_, end);
            if (problem.empty()) {
                script.endFrame_ = end;
                // The end line is kept only as endFrame_ and must not reach the touch list.
                continue;
            }
        }
        ScriptedTouch touch;
        if (problem.empty()) problem = ParseLine(words, touch);
        if (problem.empty() && !script.touches_.empty() && Earlier(touch, script.touches_.back()))
            problem = "moment earlier than the line before";
        if (!problem.empty()) {
            log::Error(std::string(source) + ":" + std::to_string(number) + ": " + problem);
            return std::nullopt;
        }
        script.touches_.push_back(touch);
    }
    return script;
}

std::string InputScript::Text() const {
    std::string text = "# moment  phase  x  y  finger\n";
    for (const ScriptedTouch& t : touches_)
        text += t.key ? MomentText(t) + " key " + KeyName(*t.key) + "\n"
                      : MomentText(t) + " " + PhaseName(t.phase) + " " + Shortest(t.position.x) + " " +
                            Shortest(t.position.y) + " " + std::to_string(t.finger) + "\n";
    if (endFrame_) text += std::to_string(*endFrame_) + "f end\n";
    return text;
}

// Stops at the first touch that isn't due, so script order holds even where units mix: a "0.1"
// line after "12f" waits for frame 12. If frames are skipped, all overdue touches go out in one
// call.
void InputScript::FeedDue(Input& input, double now, int64_t frame) {
    // Seconds are sums of float frame times; the tolerance keeps a touch at 0.1 s from slipping a frame.
    auto due = [&](const ScriptedTouch& t) {
        return t.frame > 0 ? t.frame <= frame : t.seconds <= now + 1e-6;
    };
    for (; next_ < touches_.size() && due(touches_[next_]); ++next_) {
        const ScriptedTouch& t = touches_[next_];
        if (t.key)
            input.PushKey(*t.key);
        else
            input.Push({Input::kScriptDevice, t.finger, t.phase, t.position});
    }
}

} // namespace umbra
