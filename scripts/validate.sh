#!/usr/bin/env bash
# The game's and the application's tests, those that play levels and screens, in the build that checks
# the engine's invariants after every frame (docs/testing.md). The engine's own tests pass under it too,
# but they run in the other presets already, so they are not built here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh validate
# What those tests run: their programs, the game they start and the profile tool the app's tests use.
cmake --build --preset validate --target game_tests app_tests umbra umbra-prefs
ctest --preset validate -L 'game|app'
