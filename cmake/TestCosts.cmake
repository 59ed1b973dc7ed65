# Read when a test program's entries are written (cmake/TestGroups.cmake): the tests that take
# many times the mean run on their own and start first.  ctest starts the costliest entries
# first, but a fresh build knows no costs of its own (it learns them in
# Testing/Temporary/CTestCostData.txt only from a finished run), and one of these started near
# the end of a run kept it waiting for half a minute on one core while the other had nothing
# left to do.
# Each pair: a pattern of the test's name, and its cost, about its seconds on a quiet machine.
set(_verinto_test_costs
  "^Engines/BooksProperty\\.MovingAverageWithNegativeStock/postgresql" 30
  "^Engines/BooksProperty\\.(Fifo|MovingAverage)EveryPath/postgresql" 22
  "^Engines/BooksProperty\\.(Fifo|FifoAnotherSeed)/" 16
  "^Engines/BooksProperty\\.MovingAverageWithNegativeStock/sqlite" 14
  "^Engines/BooksProperty\\.FifoEveryPath/sqlite" 14
  "^Engines/BooksProperty\\.[A-Za-z]+/postgresql" 10
  "^Engines/BooksProperty\\." 5
  "^Engines/EngineBackup\\.TheReadmesRestoreLeavesTheSetAsItWasForEveryLogin/postgresql" 25
  "^Engines/HostileInput\\.PasswordsAreStoredAsTyped/" 17
  "^Engines/Clearing\\.[A-Za-z]+/postgresql" 8
  "^Engines/EngineBackup\\.AVerifiedBackupOfTheSet/postgresql" 8
  "^Engines/SignInEngines\\.ListsSetsAndOperatorsAndSignsIn/" 6
  "^Engines/OperatorsTest\\.PasswordsAreNeverSanitised/" 6
  "^ServerSets\\." 5
  "^MainFormTest\\.StartToExitAsTheAdministrator" 5
  "^Engines/ConcurrentChecks\\.[A-Za-z]+/postgresql" 5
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
