#!/usr/bin/env bash
# Configures a preset's build folder. One that another generator made cannot be reconfigured in place,
# so it is configured afresh; its objects are then rebuilt once. Usage: scripts/configure.sh <preset>
set -euo pipefail
cd "$(dirname "$0")/.."
preset="$1"
cache="build/$preset/CMakeCache.txt"
fresh=()
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then fresh=(--fresh); fi
cmake --preset "$preset" "${fresh[@]}" >/dev/null
