# Warnings and sanitizers apply to our own targets only, through this interface library.
add_library(umbra_options INTERFACE)
target_compile_options(umbra_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wno-missing-field-initializers)
if(UMBRA_WARNINGS_AS_ERRORS)
  target_compile_options(umbra_options INTERFACE -Werror)
endif()
if(UMBRA_SANITIZE)
  target_compile_options(umbra_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(umbra_options INTERFACE -fsanitize=address,undefined)
endif()

# Collects the sources of a folder tree; new files join their target without editing CMake.
function(umbra_glob_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
