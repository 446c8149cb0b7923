#pragma once
// The platform log: every line goes to SDL_Log (stderr on desktop, logcat on Android), to the log file
// when one is open, and to any capture a test has installed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace umbra::log {

enum class Level { Info, Warning, Error, Exception };

/// Writes an information line.
void Info(std::string_view text);
/// Writes a warning line.
void Warning(std::string_view text);
/// Writes an error line.
void Error(std::string_view text);
/// Writes an exception record whose message is the text.
void Exception(std::string_view text);
/// Writes a line of the given level.
void Write(Level level, std::string_view text);

/// Also appends every line to this file (created if needed); an empty path closes it.
bool OpenFile(const std::string& path);

/// One captured line.
struct Line {
    Level level;
    std::string text;
};

/// Hands every line written while it lives to a function, on the thread that writes it and under the
/// log's lock (so the function must not wait for another thread that logs). Taps nest; each sees every
/// line, the oldest first.
class Tap {
public:
    explicit Tap(std::function<void(const Line&)> onLine);
    ~Tap();
    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;

private:
    friend void Write(Level, std::string_view);
    std::function<void(const Line&)> onLine_;
    Tap* previous_ = nullptr;
    Tap* next_ = nullptr;
};

/// Collects every line written while it lives; captures nest, the newest sees the lines too.
class Capture {
public:
    Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    /// Counts the lines whose text contains the fragment.
    int Count(std::string_view fragment) const;
    /// Tells whether some line's text contains the fragment.
    bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Tap tap_;
};

/// Turns the SDL output on or off (tests that capture lines may keep stderr quiet).
void SetEchoToPlatform(bool on);

} // namespace umbra::log
