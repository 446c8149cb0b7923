#pragma once
// Runs a built tool of build/X/bin the way a person or a script does, and collects what it printed.
// The errors it logged come into this process's log, so a tool's or the game's error fails the test
// that ran it as an error of the test's own would, unless the test expects it (LoggedErrors.h).
#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>

#include "tests/support/TempFolder.h"

namespace umbra::test {

/// What a tool run gave back.
struct ToolRun {
    int exitCode; // -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

/// Quotes a word for the shell.
inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// Every byte of a file; empty when it cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Logs the error and exception lines of a run's standard error (as the platform log prints them) as
/// errors of this process, named by the tool.
inline void RelogErrors(const std::string& tool, const std::string& err) {
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        for (std::string_view prefix : {"ERROR: ", "CRITICAL: "})
            if (line.starts_with(prefix)) log::Error(tool + " logged: " + line.substr(prefix.size()));
}

/// Runs UMBRA_BIN_DIR/<tool> with the arguments; the tests define UMBRA_BIN_DIR.
inline ToolRun RunTool(const std::string& tool, const std::vector<std::string>& args) {
    const TempFolder output;
    std::string command = ShellQuoted(std::string(UMBRA_BIN_DIR) + "/" + tool);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    const auto out = output / "out", err = output / "err";
    command += " >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string());
    const int status = std::system(command.c_str());
    ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(out), ReadFileBytes(err)};
    RelogErrors(tool, run.err);
    return run;
}

} // namespace umbra::test
