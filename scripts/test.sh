#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (SQLite and PostgreSQL).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
# In CI every benchmark is built too (not run), so that none stops compiling unnoticed: in
# the same build as the rest, whose last links would otherwise leave cores idle.
if [ -n "${CI:-}" ]; then
  bash scripts/build.sh all benches
else
  bash scripts/build.sh
fi
# In CI, a minute of fuzzing the workbook reader under the sanitizers (scripts/fuzz.sh).
if [ -n "${CI:-}" ]; then
  fuzz_log="$(mktemp)"
  # A generous time per input: a busy machine must not pass for a hang.
  if ! VERINTO_FUZZ_TIMEOUT=60 bash scripts/fuzz.sh 60 >"$fuzz_log" 2>&1; then
    tail -60 "$fuzz_log"
    echo "fuzzing the workbook reader failed"
    exit 1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$fuzz_log" || true
  rm -f "$fuzz_log"
fi
# The servers this run starts are stopped when it ends; one that was already running is left.
stops=()
stop_servers() {
  for s in "${stops[@]}"; do eval "$s" || true; done
}
trap stop_servers EXIT
if [ -z "${VERINTO_TEST_PG:-}" ]; then
  if ! bash scripts/pg-test-server.sh status; then
    stops+=("bash \"$PWD/scripts/pg-test-server.sh\" stop")
  fi
  VERINTO_TEST_PG="$(bash scripts/pg-test-server.sh start)"
  export VERINTO_TEST_PG
fi
# The tests' server trades durability for speed; a shop's server keeps PostgreSQL's defaults,
# and commits there take another path (see Connection::begin).  The database library's
# PostgreSQL tests run on such a server too (VERINTO_TEST_PG_DURABLE names one).
if [ -z "${VERINTO_TEST_PG_DURABLE:-}" ]; then
  if ! VERINTO_PG_DURABLE=1 bash scripts/pg-test-server.sh status; then
    stops+=("VERINTO_PG_DURABLE=1 bash \"$PWD/scripts/pg-test-server.sh\" stop")
  fi
  VERINTO_TEST_PG_DURABLE="$(VERINTO_PG_DURABLE=1 bash scripts/pg-test-server.sh start)"
fi
export QT_QPA_PLATFORM=offscreen
root="$PWD"
cd "${VERINTO_BUILD_DIR:-build}"
# The test lists are written when the programs are linked (tests/CMakeLists.txt): both runs
# below only read them.
# The database library's PostgreSQL tests (label "durable") mostly wait for the durable
# server's disk flushes: they run there, two at a time, beside the others, and their output
# follows the others'.  Each test runs in one of the two runs, once.
results="$(mktemp -d)"
# The main run starts two tests per core: a PostgreSQL test waits on its server for about
# half its time, which with one test per core left the cores idle for that half.
VERINTO_TEST_PG="$VERINTO_TEST_PG_DURABLE" ctest -j 2 --output-on-failure --timeout 600 \
  -L '^durable$' --output-junit "$results/durable.xml" >"$results/durable.log" 2>&1 &
durable_pid=$!
status=0
ctest -j "$(( 2 * $(nproc) ))" --output-on-failure --timeout 600 -LE '^durable$' --output-junit "$results/main.xml" "$@" \
  2>&1 | tee "$results/main.log" || status=$?
durable_status=0
wait "$durable_pid" || durable_status=$?
echo "The database library's PostgreSQL tests on a durable server:"
cat "$results/durable.log"
# What ran is the suite: every test the programs list ran once, in one run or the other.
# A run narrowed by arguments (-R …) is not the suite.
check_status=0
if [ $# -eq 0 ]; then
  bash "$root/scripts/suite-ran.sh" bin "$results/main.log" "$results/durable.log" \
    "$results/main.xml" "$results/durable.xml" || check_status=$?
fi
# The main run's summary closes the output.
grep -E '^[0-9]+% tests passed' "$results/main.log" | tail -n 1 || true
rm -rf "$results"
[ "$durable_status" -eq 0 ] || exit "$durable_status"
[ "$status" -eq 0 ] || exit "$status"
exit "$check_status"
