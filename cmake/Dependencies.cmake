find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)

# Recast/Detour ships no CMake package on Debian: find its headers and libraries by name.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(recastnavigation INTERFACE)
target_include_directories(recastnavigation SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recastnavigation INTERFACE ${DetourCrowd_LIBRARY} ${Detour_LIBRARY} ${Recast_LIBRARY})

# Optional: with a JDK's headers the Android bridge over JNI is built, and with its VM and compiler the
# bridge's tests run against a real VM in the test process.
find_package(Java COMPONENTS Development)
# Debian's JDK has no default-java link unless default-jdk is installed, so the headers and the VM are
# looked for in the JDK whose compiler was found.
if(Java_JAVAC_EXECUTABLE AND NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  file(REAL_PATH ${Java_JAVAC_EXECUTABLE} javac)
  cmake_path(GET javac PARENT_PATH java_bin)
  cmake_path(GET java_bin PARENT_PATH JAVA_HOME)
endif()
find_package(JNI COMPONENTS JVM)

if(UMBRA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(UMBRA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
