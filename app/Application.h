#pragma once
// The umbra executable: reads the options, prepares folders, store, log and engine, loads the first
// scene (or the one given with --scene) and runs the frame loop in the platform's host.
namespace umbra::app {

/// Runs the game; returns the process exit code.
int Run(int argc, char** argv);

} // namespace umbra::app
