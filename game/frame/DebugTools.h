#pragma once
// The game's switchable log front end: silent unless IsOpenLog is set (the --log option sets it).
#include <sstream>
#include <string>
#include <string_view>

enum class DebugType { Normal = 0, Error = 1, Warning = 2, Exception = 3 };

class DebugTools {
public:
    static inline bool IsOpenLog = false;

    static void Log(std::string_view text, DebugType type = DebugType::Normal);

    /// Any streamable value is logged through its text form.
    template <class T>
    static void Log(const T& value, DebugType type = DebugType::Normal) {
        if (!IsOpenLog) return;
        std::ostringstream text;
        text << value;
        Log(std::string_view(text.str()), type);
    }
};
