# A build step that fails when a row of the level table names a level with no map among MAPS: a level
# the game would find missing at run time is caught where it is written, with the table's FILE:LINE.
# The compiler only checks here; STAMP marks the set of maps and the table it last passed.
#   umbra_check_level_rows(STAMP file COMPILER target-or-path TABLE Level_Item.csv MAPS map.txt...)
function(umbra_check_level_rows)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "STAMP;COMPILER;TABLE" "MAPS")
  add_custom_command(
    OUTPUT ${arg_STAMP}
    COMMAND ${arg_COMPILER} --check --table ${arg_TABLE} --every-row ${arg_MAPS}
    COMMAND ${CMAKE_COMMAND} -E touch ${arg_STAMP}
    DEPENDS ${arg_COMPILER} ${arg_TABLE} ${arg_MAPS}
    COMMENT "Checking that every row of the level table has its map"
    VERBATIM)
endfunction()
