#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need. Idempotent: does nothing
# when every package is already there, so both README commands can call it first.
# Usage: scripts/install-deps.sh [fuzz]   (fuzz: also the clang toolchain of the fuzz preset)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core fonts-noto-core fonts-wqy-microhei
  libbox2d-dev librecast-dev libglm-dev
  libsqlite3-dev libcurl4-openssl-dev libssl-dev openssl
  nlohmann-json3-dev
  python3  # the include-order check
  locales  # locale definitions, from which tests compile one that writes a decimal comma
)
if [ "${1:-}" = fuzz ]; then
  # Only clang 19 of Debian's compilers builds this code with libFuzzer; its runtime is a package of its own.
  packages+=(clang-19 libclang-rt-19-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
