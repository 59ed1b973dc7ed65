# Run as a script (cmake -P) when a test program is linked: writes the ctest entries of its
# tests, a group of one suite's tests to a process.  A test program takes about a tenth of a
# second of processor to start (Qt's application object, fonts, our static tables) before its
# first test, and one process to a test spent that some 3,700 times a run; a group spends it
# once for a suite, or for the part of one that fits in a few seconds.  The tests that take
# many times the mean (cmake/TestCosts.cmake) stay on their own and start first.
#
# Each group writes what its tests did to RESULTS/<program>.<n>.xml (GoogleTest's XML), from
# which the test command checks that every listed test ran once.  A group fails when one of
# its tests fails; its output names the test.
#
# Variables: PROGRAM (the test program), LABEL (its label), OUT (the ctest file to write),
# RESULTS (the folder of the XML files), COSTS (the cost table), WORKDIR.
cmake_minimum_required(VERSION 3.25)
include("${COSTS}")

# What a group may take at most, in hundredths of a second on a quiet machine by the cost
# table (a test it does not name counts as a quarter of a second), and at most this many tests.
set(_group_cost 300)
set(_default_cost 25)
set(_group_size 24)

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE _listing RESULT_VARIABLE _rc TIMEOUT 60)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${_rc}):\n${_listing}")
endif()

get_filename_component(_program_name "${PROGRAM}" NAME)
string(REPLACE ";" "\\;" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")

# The database library's PostgreSQL tests are labelled "durable" as well: the test command
# runs them on a durable server (ctest -L '^durable$') and the others without them
# (ctest -LE '^durable$'), so a group holds tests of one kind only.
function(_durable name out)
  if(LABEL STREQUAL "db" AND name MATCHES "postgresql|Postgres|SchemaEngines")
    set(${out} 1 PARENT_SCOPE)
  else()
    set(${out} 0 PARENT_SCOPE)
  endif()
endfunction()

function(_cost name out)
  set(_pairs ${_verinto_test_costs})
  while(_pairs)
    list(POP_FRONT _pairs _pattern _c)
    if(name MATCHES "${_pattern}")
      math(EXPR _c "${_c} * 100")
      set(${out} ${_c} PARENT_SCOPE)
      return()
    endif()
  endwhile()
  set(${out} ${_default_cost} PARENT_SCOPE)
endfunction()

set(_script "# Written when ${_program_name} was linked (cmake/TestGroups.cmake).\n")
set(_n 0)
set(_suite "")
# Two groups fill at a time, the suite's ordinary tests (0) and its durable ones (1).
foreach(_d 0 1)
  set(_members_${_d} "")
  set(_cost_${_d} 0)
endforeach()

# Writes the group of kind D (0 or 1), if it holds any test, as one ctest entry.
function(_flush d)
  set(_members "${_members_${d}}")
  if(NOT _members)
    return()
  endif()
  math(EXPR _n "${_n} + 1")
  list(LENGTH _members _count)
  if(_count EQUAL 1)
    set(_name "${_members}")
  else()
    set(_name "${_suite}*${_n}")
  endif()
  string(REPLACE ";" ":" _filter "${_members}")
  set(_labels "${LABEL}")
  if(d)
    set(_labels "${LABEL};durable")
  endif()
  # ctest starts the costliest first: the members' seconds, rounded up.
  math(EXPR _seconds "(${_cost_${d}} + 99) / 100")
  string(APPEND _script
    "add_test([==[${_program_name}:${_name}]==] \"${PROGRAM}\" [==[--gtest_filter=${_filter}]==])\n"
    "set_tests_properties([==[${_program_name}:${_name}]==] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" "
    "LABELS \"${_labels}\" COST ${_seconds} ENVIRONMENT "
    "\"QT_QPA_PLATFORM=offscreen;GTEST_OUTPUT=xml:${RESULTS}/${_program_name}.${_n}.xml\")\n")
  set(_script "${_script}" PARENT_SCOPE)
  set(_n ${_n} PARENT_SCOPE)
  set(_members_${d} "" PARENT_SCOPE)
  set(_cost_${d} 0 PARENT_SCOPE)
endfunction()

foreach(_line IN LISTS _lines)
  if(_line STREQUAL "")
    continue()
  endif()
  if(NOT _line MATCHES "^  ")
    # "Suite." or "Prefix/Suite.  # TypeParam = …"
    _flush(0)
    _flush(1)
    string(REGEX REPLACE "\\.( .*)?$" "" _suite "${_line}")
    continue()
  endif()
  string(REGEX REPLACE "^  ([^ ]+).*$" "\\1" _test "${_line}")
  set(_full "${_suite}.${_test}")
  # A test named DISABLED_… is a helper another test starts as a process of its own.
  if(_test MATCHES "^DISABLED_")
    string(APPEND _script "# not run: ${_full}\n")
    continue()
  endif()
  _durable("${_full}" _d)
  _cost("${_full}" _c)
  list(LENGTH _members_${_d} _count)
  math(EXPR _would "${_cost_${_d}} + ${_c}")
  if(_count GREATER_EQUAL _group_size OR _would GREATER _group_cost)
    _flush(${_d})
  endif()
  list(APPEND _members_${_d} "${_full}")
  math(EXPR _cost_${_d} "${_cost_${_d}} + ${_c}")
  # A test that takes a group's time or more runs on its own.
  if(_c GREATER_EQUAL _group_cost)
    _flush(${_d})
  endif()
endforeach()
_flush(0)
_flush(1)

file(WRITE "${OUT}.new" "${_script}")
file(RENAME "${OUT}.new" "${OUT}")
