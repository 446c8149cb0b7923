#pragma once
// A C locale that writes a decimal comma, for tests that number text reads the same on every machine.
#include "tests/support/TempFolder.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace umbra::test {

/// Switches the C locale to one that writes a decimal comma while it lives. When the machine has none
/// installed it takes the one the test run compiled once (UMBRA_COMMA_LOCALE_DIR, given to tests whose
/// name contains CommaLocale), or, run outside ctest, compiles its own.
class ScopedCommaLocale {
public:
    ScopedCommaLocale() {
        previous_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE", "fr_FR"})
            if (std::setlocale(LC_ALL, name) != nullptr && Active()) return;
        const char* compiled = std::getenv("UMBRA_COMMA_LOCALE_DIR");
        if (compiled != nullptr)
            UseFrom(compiled);
        else if (Compile())
            UseFrom(folder_.Path());
    }
    ~ScopedCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    /// Whether the locale is in force and really uses a comma.
    bool Active() const { return std::string(std::localeconv()->decimal_point) == ","; }

private:
    bool Compile() {
        if (std::system("command -v localedef >/dev/null 2>&1") != 0) return false;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // The C library looks compiled locales up in LOCPATH only while it is set.
    static void UseFrom(const std::filesystem::path& folder) {
        setenv("LOCPATH", folder.c_str(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        unsetenv("LOCPATH");
    }

    TempFolder folder_;
    std::string previous_;
};

} // namespace umbra::test
