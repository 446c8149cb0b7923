# Compiles Java sources into a folder of classes, one entry of a Java class path. Warnings are errors,
# as for the C++.
function(umbra_java_classes target)
  cmake_parse_arguments(arg "" "OUTPUT" "SOURCES;CLASS_PATH" ${ARGN})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
  set(class_path)
  if(arg_CLASS_PATH)
    string(JOIN ":" joined ${arg_CLASS_PATH})
    set(class_path -classpath ${joined})
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${arg_OUTPUT}
    COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror -d ${arg_OUTPUT} ${class_path} ${arg_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${arg_SOURCES} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} VERBATIM
    COMMENT "Compiling the Java classes of ${target}")
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
