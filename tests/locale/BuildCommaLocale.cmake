# Compiles a locale with a decimal comma into OUT, once: the tests that read numbers under it find it
# there instead of each running localedef (about a second apiece). A machine without localedef or the
# locale's definition gets no locale, and those tests skip, so this step itself never fails.
if(EXISTS "${OUT}/de_DE.UTF-8/LC_NUMERIC")
  return()
endif()
find_program(LOCALEDEF localedef)
if(NOT LOCALEDEF)
  message(STATUS "no localedef: the comma-locale tests will skip")
  return()
endif()
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${LOCALEDEF}" -i de_DE -f UTF-8 "${OUT}/de_DE.UTF-8" RESULT_VARIABLE result
                OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL 0)
  message(STATUS "localedef failed (${result}): the comma-locale tests will skip")
endif()
