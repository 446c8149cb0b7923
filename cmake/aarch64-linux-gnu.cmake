# Cross-compiling for 64-bit ARM Linux with Debian's cross compiler against the arm64 packages of the
# same libraries (multiarch: /usr/lib/aarch64-linux-gnu); programs run on the build machine under
# qemu-aarch64, which finds the arm64 loader and libraries at the same multiarch paths.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
# Only the arm64 libraries and packages, never the build machine's, may be linked.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)
