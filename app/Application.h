#pragma once
// The umbra executable: reads the options, prepares folders, store, log and engine, loads the first
// scene and runs the frame loop.
namespace umbra::app {

/// Runs the game; returns the process exit code.
int Run(int argc, char** argv);

} // namespace umbra::app
