#!/usr/bin/env bash
# Builds the developer configuration and starts the game; extra arguments go to umbra.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/configure.sh dev
cmake --build --preset dev --target umbra
exec build/dev/bin/umbra "$@"
