# Script mode, run after a test program links (see PeltoTestSuites.cmake):
# lists the program's suites and writes CTEST_FILE with one entry per suite.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${TEST_EXECUTOR} "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} could not list its tests (${result}):\n${listing}\n${errors}")
endif()

# A suite's line starts in the first column and ends in a dot, before the
# comment a typed or parameterised suite carries; its cases are indented.
string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_/]*\\." suite_lines "${listing}")
set(content "")
foreach(line IN LISTS suite_lines)
  string(STRIP "${line}" line)
  string(REGEX REPLACE "\\.$" "" suite "${line}")
  if(suite MATCHES "(^|/)DISABLED_")
    continue()
  endif()
  set(arguments "")
  foreach(word IN LISTS TEST_EXECUTOR ITEMS "${TEST_EXECUTABLE}" "--gtest_filter=${suite}.*")
    string(APPEND arguments " [==[${word}]==]")
  endforeach()
  string(APPEND content "add_test([==[${suite}]==]${arguments})\n")
  set(properties " WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]")
  # Properties come in name-value pairs; a value may itself be a list.
  set(expect_name TRUE)
  foreach(word IN LISTS TEST_PROPERTIES)
    if(expect_name)
      string(APPEND properties " ${word}")
      set(expect_name FALSE)
    else()
      string(APPEND properties " [==[${word}]==]")
      set(expect_name TRUE)
    endif()
  endforeach()
  string(APPEND content "set_tests_properties([==[${suite}]==] PROPERTIES${properties})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
