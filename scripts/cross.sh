#!/usr/bin/env bash
# Builds the engine, the game, the tools and the tests for 64-bit ARM Linux (the arm64 preset: Debian's
# cross compiler and the arm64 packages of the same libraries), runs the tests under qemu-aarch64, and
# checks that the built-in player ends a short run in the same state on arm64 as on this machine.
# Usage: scripts/cross.sh arm64 [engine]
#   engine: build only what the engine's tests and the state comparison need, and run only those (CI)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != arm64 ] || [ $# -gt 2 ] || { [ $# -eq 2 ] && [ "$2" != engine ]; }; then
  echo "usage: scripts/cross.sh arm64 [engine]" >&2
  exit 2
fi
scope="${2:-all}"

# The store's kill test gives its writer at most 60 ms of wall time, which under emulation ends before
# the writer's first write, so it proves nothing there; it runs natively in every other build.
emulation_too_slow='^StoreDurability\.EveryAcknowledgedWriteSurvivesSigkill$'

scripts/install-deps.sh arm64
scripts/configure.sh arm64
if [ "$scope" = engine ]; then
  cmake --build --preset arm64 --target engine_tests umbra
  ctest --preset arm64 -L engine -E "$emulation_too_slow"
else
  cmake --build --preset arm64
  ctest --preset arm64 -E "$emulation_too_slow"
fi

# The same run on both processors; the line differs when floating point or random numbers do.
scripts/configure.sh dev
cmake --build --preset dev --target umbra
run=(--headless --no-render --autoplay 3 --fixed-dt 0.0166667 --seed 1)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
state() { grep '^state ' | tail -n 1; }
host=$(build/dev/bin/umbra "${run[@]}" --data-dir "$data/host" | state)
arm64=$(qemu-aarch64 build/arm64/bin/umbra "${run[@]}" --data-dir "$data/arm64" | state)
echo "x86-64: ${host:-no state line}"
echo "arm64:  ${arm64:-no state line}"
if [ -z "$host" ] || [ "$host" != "$arm64" ]; then
  echo "cross: the built-in player's state differs between x86-64 and arm64" >&2
  exit 1
fi
