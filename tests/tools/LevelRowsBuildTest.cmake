# The build step of cmake/LevelRows.cmake on a small project of its own: with a row of the table whose
# map is missing the build fails and names the table's line and the row; with the map written it passes.
#   cmake -DLEVELC=... -DSOURCE_DIR=... -DWORK=... -DGENERATOR=... [-DMAKE_PROGRAM=...] -P LevelRowsBuildTest.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/maps)
file(WRITE ${WORK}/project/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.20)
project(level_rows NONE)
include(${SOURCE_DIR}/cmake/LevelRows.cmake)
file(GLOB maps CONFIGURE_DEPENDS ${MAP_DIR}/*.txt)
umbra_check_level_rows(STAMP ${CMAKE_BINARY_DIR}/rows.stamp COMPILER ${LEVELC} TABLE ${TABLE} MAPS ${maps})
add_custom_target(rows ALL DEPENDS ${CMAKE_BINARY_DIR}/rows.stamp)
]=])
file(WRITE ${WORK}/Level_Item.csv "ID,Prefab,RewardGold,Enemy,IsRewardLevel,RewardMultiple\n"
  "2,Yard,150,\"1,1\",0,1\n"
  "3,Hall,150,\"1,1\",0,1\n")
set(one_guard "map\n#####\n#1P.#\n#####\nend\n")
file(WRITE ${WORK}/maps/Yard.txt ${one_guard})

set(make_program)
if(MAKE_PROGRAM)
  set(make_program -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${WORK}/project -B ${WORK}/build -G ${GENERATOR} ${make_program}
          -DSOURCE_DIR=${SOURCE_DIR} -DLEVELC=${LEVELC} -DTABLE=${WORK}/Level_Item.csv -DMAP_DIR=${WORK}/maps
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the fixture project does not configure:\n${out}")
endif()

function(build expect_success)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build
                  RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(build_output "${out}" PARENT_SCOPE)
  if(expect_success AND NOT built EQUAL 0)
    message(FATAL_ERROR "the build fails although every row has its map:\n${out}")
  elseif(NOT expect_success AND built EQUAL 0)
    message(FATAL_ERROR "the build passes although row 3 has no map:\n${out}")
  endif()
endfunction()

build(FALSE)
string(FIND "${build_output}" "${WORK}/Level_Item.csv:3: row 3 names the level Hall, which has no map (Hall.txt)"
       named)
if(named EQUAL -1)
  message(FATAL_ERROR "the failed build does not name the table's line and the row:\n${build_output}")
endif()

file(WRITE ${WORK}/maps/Hall.txt ${one_guard})
build(TRUE)
