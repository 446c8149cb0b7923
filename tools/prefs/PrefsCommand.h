#pragma once
// The verbs of umbra-prefs, separate from main so that each reads as one small step.
#include <ostream>
#include <string>
#include <vector>

namespace umbra::prefs_tool {

/// Exit codes: what scripts tell apart.
enum ExitCode { kOk = 0, kAbsentOrUnsound = 1, kUsageOrFailure = 2 };

/// Runs the command line (without the program name); prints results to `out`, problems to `err`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace umbra::prefs_tool
