#!/usr/bin/env bash
# Builds the developer configuration and runs every test. Usage: scripts/test.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
scripts/install-deps.sh
scripts/configure.sh "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
