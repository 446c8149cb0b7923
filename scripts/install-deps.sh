#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need. Idempotent: does nothing
# when every package is already there, so both README commands can call it first.
# Usage: scripts/install-deps.sh [fuzz|arm64]
#   fuzz: also the clang toolchain of the fuzz preset
#   arm64: also the cross compiler, qemu-aarch64 and the arm64 libraries of the arm64 preset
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
  openjdk-17-jdk-headless  # the JNI headers, a VM and javac for the Android bridge's tests
)
if [ "${1:-}" = fuzz ]; then
  # Only clang 19 of Debian's compilers builds this code with libFuzzer; its runtime is a package of its own.
  packages+=(clang-19 libclang-rt-19-dev)
fi
if [ "${1:-}" = arm64 ]; then
  packages+=(g++-aarch64-linux-gnu qemu-user)
  # The libraries the build links, as arm64 packages beside the host's. SDL_mixer's arm64 package would
  # otherwise pull in JACK 2's development files, which conflict with the JACK 1 ones the host's took.
  for p in libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libjack-dev libbox2d-dev \
    librecast-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev libgtest-dev libgmock-dev \
    libegl-mesa0 libgl1-mesa-dri; do
    packages+=("$p:arm64")
  done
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
if [ "${1:-}" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
