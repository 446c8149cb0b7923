#!/usr/bin/env bash
# The game's and the application's tests, those that play levels and screens, on the developer build with
# the engine checking its invariants after every frame (UMBRA_VALIDATE=1, docs/testing.md). The engine's
# own tests pass that way too, but they run in the other presets already. The build is the developer
# one, so after scripts/test.sh nothing is compiled again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh dev
cmake --build --preset dev
ctest --preset validate -L 'game|app'
