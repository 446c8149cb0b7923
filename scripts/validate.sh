#!/usr/bin/env bash
# The game's and the application's tests, those that play levels and screens, in the build that checks
# the engine's invariants after every frame (docs/testing.md). The engine's own tests are left out:
# they break invariants on purpose only where they say so, and run in the other presets.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh validate
cmake --build --preset validate
ctest --preset validate -L 'game|app'
