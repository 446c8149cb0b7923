#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <mutex>

namespace umbra::log {
namespace {

// Worker threads (network, store checks) may log, so the sinks are guarded.
std::recursive_mutex& Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
// The taps in the order they came, linked through themselves: a test program's watch taps the log for
// the whole process, and a line written by another static's destructor at exit must still find the list,
// so it is two plain pointers that nothing destroys and that hold nothing on the heap.
Tap* firstTap = nullptr;
Tap* lastTap = nullptr;
std::ofstream& File() {
    static std::ofstream file;
    return file;
}
bool echo = true;

const char* LevelName(Level level) {
    switch (level) {
    case Level::Info: return "INFO";
    case Level::Warning: return "WARN";
    case Level::Error: return "ERROR";
    case Level::Exception: return "EXCEPTION";
    }
    return "?";
}

// The text is passed as an argument to "%s", so percent signs in it are printed and not read as
// format codes.
void EchoToPlatform(Level level, const std::string& text) {
    switch (level) {
    case Level::Info: SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str()); break;
    case Level::Warning: SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str()); break;
    case Level::Error: SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str()); break;
    case Level::Exception: SDL_LogCritical(SDL_LOG_CATEGORY_APPLICATION, "Exception: %s", text.c_str()); break;
    }
}

} // namespace

void Write(Level level, std::string_view text) {
    std::lock_guard lock(Mutex());
    const Line line{level, std::string(text)};
    for (Tap* tap = firstTap; tap; tap = tap->next_) tap->onLine_(line);
    if (File().is_open()) File() << LevelName(level) << ": " << line.text << '\n' << std::flush;
    if (echo) EchoToPlatform(level, line.text);
}

void Info(std::string_view text) { Write(Level::Info, text); }
void Warning(std::string_view text) { Write(Level::Warning, text); }
void Error(std::string_view text) { Write(Level::Error, text); }
void Exception(std::string_view text) { Write(Level::Exception, text); }

bool OpenFile(const std::string& path) {
    std::lock_guard lock(Mutex());
    // Opening a stream that is already open fails, so the previous file is closed first. If the
    // new one cannot be opened, no file is in use and Write skips that step.
    if (File().is_open()) File().close();
    if (path.empty()) return true;
    File().open(path, std::ios::app);
    return File().is_open();
}

void SetEchoToPlatform(bool on) {
    std::lock_guard lock(Mutex());
    echo = on;
}

Tap::Tap(std::function<void(const Line&)> onLine) : onLine_(std::move(onLine)) {
    std::lock_guard lock(Mutex());
    previous_ = lastTap;
    (lastTap ? lastTap->next_ : firstTap) = this;
    lastTap = this;
}

Tap::~Tap() {
    std::lock_guard lock(Mutex());
    (previous_ ? previous_->next_ : firstTap) = next_;
    (next_ ? next_->previous_ : lastTap) = previous_;
}

Capture::Capture() : tap_([this](const Line& line) { lines_.push_back(line); }) {}

int Capture::Count(std::string_view fragment) const {
    // Another thread may be appending to lines_ through Write. A line holding the fragment twice
    // counts once.
    std::lock_guard lock(Mutex());
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

} // namespace umbra::log
