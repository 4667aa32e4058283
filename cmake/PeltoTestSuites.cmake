# One ctest entry per GoogleTest suite.
#
# Each case as its own entry would start its own sanitized process, about a
# third of a second before any test code runs; across hundreds of cases that
# start-up is most of the run. A suite is the unit that shares fixtures and
# setup, so it runs in one process: `ctest -R Suite` runs it, and a failure
# names its case in the output. One case alone: the program with
# --gtest_filter=Suite.Case.
#
# After each link the program lists its suites (as GoogleTest's own discovery
# does, so a new suite needs no CMake change) and the entries are written to a
# file ctest includes.
#
# A costly suite (COSTLY names it) runs each case as an entry of its own,
# named Suite.Case, and with the end-to-end entries' cost: ctest starts them
# first, side by side, rather than one long process late in the run.
set(PELTO_LIST_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/PeltoListTestSuites.cmake)

# pelto_add_test_suites(target [DISCOVERY_TIMEOUT seconds] [COSTLY suite ...] [PROPERTIES name value ...])
function(pelto_add_test_suites target)
  cmake_parse_arguments(ARG "" "DISCOVERY_TIMEOUT" "COSTLY;PROPERTIES" ${ARGN})
  if(NOT ARG_DISCOVERY_TIMEOUT)
    set(ARG_DISCOVERY_TIMEOUT 60)
  endif()
  get_property(executor TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${suites_file}"
    COMMAND "${CMAKE_COMMAND}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "TEST_EXECUTOR=${executor}"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "TEST_PROPERTIES=${ARG_PROPERTIES}"
            -D "COSTLY_SUITES=${ARG_COSTLY}"
            -D "TEST_DISCOVERY_TIMEOUT=${ARG_DISCOVERY_TIMEOUT}"
            -D "CTEST_FILE=${suites_file}"
            -P "${PELTO_LIST_TEST_SUITES_SCRIPT}"
    VERBATIM)
  file(WRITE "${include_file}"
    "if(EXISTS \"${suites_file}\")\n"
    "  include(\"${suites_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
