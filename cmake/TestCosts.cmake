# Read by ctest after every program's test list: the tests that take many times the mean
# start first.  ctest starts the costliest tests first, but a fresh build knows no costs of its
# own (it learns them in Testing/Temporary/CTestCostData.txt only from a finished run), and
# one of these started near the end of a run kept it waiting for half a minute on one core
# while the other had nothing left to do.
# Each pair: a pattern of the test's name, and its cost, about its seconds on a quiet machine.
set(_verinto_test_costs
  "^Engines/RandomBooks\\.ThousandBackdatedDocumentsOnServer/postgresql" 30
  "^Engines/DboTest\\.UpgradeAddsWhatTheStampCallsFor/postgresql" 20
  "^Engines/DboTest\\.ClearingEmptiesBusinessTablesAndKeepsTheRestPerMode/postgresql" 11
  "^AccountSets\\.SetOnPostgresqlIsBuiltWholeOrNotAtAll" 13
  "^PostgresEarlyCommit\\." 9
  "^SchemaEngines\\." 9
  "^Engines/SecondSettlement\\." 16
  "^Engines/StalePendingList\\.EveryChangeOfADocumentCheckedMeanwhile" 15
  "^Engines/DocCheckAtomicity\\.EveryStepOfEveryCheck/" 15
  "^Engines/CancelRules\\.AFailureAtAnyStatementChangesNothing/postgresql" 12
  "^Engines/PrintGoldenTest\\.EveryShippedTemplatePreviewsWithSampleValues/" 8
  "^HostileWorkbooks\\.StringsBeyondTheLimitsAreRefusedBeforeTheyAreHeld" 7
  "^Engines/SettlementRun\\." 8
  "^Engines/CancelProperty\\." 8
  "^Engines/ColumnLengths\\." 5
  "^Engines/BackdatedWalks\\." 5)
get_cmake_property(_verinto_vars VARIABLES)
foreach(_var IN LISTS _verinto_vars)
  if(NOT _var MATCHES "^test_.+_TESTS$")
    continue()
  endif()
  foreach(_test IN LISTS ${_var})
    set(_pairs ${_verinto_test_costs})
    while(_pairs)
      list(POP_FRONT _pairs _pattern _cost)
      if(_test MATCHES "${_pattern}")
        set_tests_properties("${_test}" PROPERTIES COST ${_cost})
        break()
      endif()
    endwhile()
  endforeach()
endforeach()
