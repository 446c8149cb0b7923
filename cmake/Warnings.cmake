# Warnings and sanitizers apply to our own targets only, through this interface library.
add_library(umbra_options INTERFACE)
target_compile_options(umbra_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wno-missing-field-initializers)
# A game run must come out the same on every processor. ARM's compilers fuse a * b + c into one rounding
# wherever they can, x86-64's baseline has no such instruction, so fusing is off for every target.
target_compile_options(umbra_options INTERFACE -ffp-contract=off)
# GCC 12 warns of overlapping copies inside std::string concatenation once it inlines at -O2 and above,
# where there is none (GCC bug 105329); the warning is left to compilers that get it right.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(umbra_options INTERFACE -Wno-restrict)
endif()
# libstdc++ 12's std::stable_sort calls its own deprecated std::get_temporary_buffer, and clang reports
# that against the code that sorts (fixed in libstdc++ 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(umbra_options INTERFACE -Wno-deprecated-declarations)
endif()
if(UMBRA_WARNINGS_AS_ERRORS)
  target_compile_options(umbra_options INTERFACE -Werror)
endif()
if(UMBRA_SANITIZE)
  target_compile_options(umbra_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(umbra_options INTERFACE -fsanitize=address,undefined)
endif()
if(UMBRA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzzing build needs clang (the fuzz preset names clang 19)")
  endif()
  # Every library carries the coverage hooks the fuzzer steers by; only the harnesses link its driver.
  target_compile_options(umbra_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(umbra_options INTERFACE -fsanitize=address,undefined)
endif()

# Collects the sources of a folder tree; new files join their target without editing CMake.
function(umbra_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
