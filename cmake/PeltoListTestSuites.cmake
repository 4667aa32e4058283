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
# A costly suite's cases run as entries of their own (see PeltoTestSuites.cmake).
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(entries "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite "")
    elseif(NOT suite IN_LIST COSTLY_SUITES)
      list(APPEND entries "${suite}")
    endif()
  elseif(suite IN_LIST COSTLY_SUITES AND line MATCHES "^  ([A-Za-z0-9_/]+)")
    set(case "${CMAKE_MATCH_1}")
    if(NOT case MATCHES "^DISABLED_")
      list(APPEND entries "${suite}.${case}")
    endif()
  endif()
endforeach()

set(content "")
foreach(entry IN LISTS entries)
  if(entry MATCHES "\\.")
    set(filter "${entry}")
    set(cost " COST 100")
  else()
    set(filter "${entry}.*")
    set(cost "")
  endif()
  set(arguments "")
  foreach(word IN LISTS TEST_EXECUTOR ITEMS "${TEST_EXECUTABLE}" "--gtest_filter=${filter}")
    string(APPEND arguments " [==[${word}]==]")
  endforeach()
  string(APPEND content "add_test([==[${entry}]==]${arguments})\n")
  set(properties " WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]${cost}")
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
  string(APPEND content "set_tests_properties([==[${entry}]==] PROPERTIES${properties})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
