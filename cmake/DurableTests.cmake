# Read by ctest after the database library's test list (test_db_TESTS): its PostgreSQL tests
# get the label "durable" beside their program's.
foreach(_test IN LISTS test_db_TESTS)
  if(_test MATCHES "postgresql|Postgres|SchemaEngines")
    set_tests_properties("${_test}" PROPERTIES LABELS "db;durable")
  endif()
endforeach()
