/*
 * Turns on the log's platform echo, then returns Run's result as exit status.
 */
#include "tools/prefs/PrefsCommand.h"

#include "engine/core/Log.h"

#include <iostream>

int main(int argc, char** argv) {
    umbra::log::SetEchoToPlatform(true);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return umbra::prefs_tool::Run(args, std::cout, std::cerr);
}
