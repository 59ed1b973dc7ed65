#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (SQLite and PostgreSQL).
set -euo pipefail
cd "$(dirname "$0")/.."
# The wall time of each phase, printed as one table before the test summary closes the output
# (and at the exit of a run that stops early), so that a slower run shows which phase grew.
phase_names=()
phase_times=()
phase_marks=()
run_start="$EPOCHREALTIME"
table_printed=0
since() { # START: the seconds since START (an $EPOCHREALTIME), to a tenth
  awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'
}
add_phase() { # NAME SECONDS [MARK]
  phase_names+=("$1")
  phase_times+=("$2")
  phase_marks+=("${3:-}")
}
# Runs a command as a phase, marks it failed when it fails and returns its status.  The
# command runs as the left side of ||, where set -e stops nothing: a function run so says
# itself where it must stop (|| return 1).
phase() { # NAME COMMAND...
  local name="$1" start="$EPOCHREALTIME" rc=0
  shift
  "$@" || rc=$?
  add_phase "$name" "$(since "$start")" "$([ "$rc" -eq 0 ] || echo failed)"
  return "$rc"
}
print_phases() {
  [ "$table_printed" -eq 0 ] || return 0
  table_printed=1
  local i
  echo "Wall time by phase (minutes:seconds):"
  for i in "${!phase_names[@]}"; do
    awk -v n="${phase_names[$i]}" -v s="${phase_times[$i]}" -v m="${phase_marks[$i]}" \
      'BEGIN { printf "  %-14s %3d:%04.1f  %s\n", n, int(s / 60), s - 60 * int(s / 60), m }'
  done
  awk -v s="$(since "$run_start")" 'BEGIN { printf "  %-14s %3d:%04.1f\n", "total", int(s / 60), s - 60 * int(s / 60) }'
}
# The servers this run starts are stopped when it ends; one that was already running is left.
stops=()
stop_servers() {
  for s in "${stops[@]}"; do eval "$s" || true; done
}
trap 'print_phases; stop_servers' EXIT
phase "install check" bash scripts/deps.sh test
phase "configure" bash scripts/build.sh --configure
# In CI every benchmark is built too (not run), so that none stops compiling unnoticed: in
# the same build as the rest, whose last links would otherwise leave cores idle.
if [ -n "${CI:-}" ]; then
  phase "build" bash scripts/build.sh all benches
else
  phase "build" bash scripts/build.sh
fi
# In CI, the workbook reader is fuzzed under the sanitizers (scripts/fuzz.sh): its target is
# built here, on both cores, and the fuzzing runs beside the tests (below).
fuzz_build() {
  local log
  log="$(mktemp)"
  if ! bash scripts/fuzz.sh build >"$log" 2>&1; then
    tail -60 "$log"
    echo "building the workbook reader's fuzz target failed"
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}
if [ -n "${CI:-}" ]; then
  phase "fuzz build" fuzz_build
fi
# The fuzzing's one process would leave a core idle unless the tests ran beside it.  They run
# at a lower priority then, the test servers with them, so that the fuzzing keeps its core;
# among themselves their priorities stay equal.
lower=()
if [ -n "${CI:-}" ]; then lower=(nice -n 10); fi
servers() {
  if [ -z "${VERINTO_TEST_PG:-}" ]; then
    if ! bash scripts/pg-test-server.sh status; then
      stops+=("bash \"$PWD/scripts/pg-test-server.sh\" stop")
    fi
    VERINTO_TEST_PG="$("${lower[@]}" bash scripts/pg-test-server.sh start)" || return 1
    export VERINTO_TEST_PG
  fi
  # The tests' server trades durability for speed; a shop's server keeps PostgreSQL's defaults,
  # and commits there take another path (see Connection::begin).  The database library's
  # PostgreSQL tests run on such a server too (VERINTO_TEST_PG_DURABLE names one).
  if [ -z "${VERINTO_TEST_PG_DURABLE:-}" ]; then
    if ! VERINTO_PG_DURABLE=1 bash scripts/pg-test-server.sh status; then
      stops+=("VERINTO_PG_DURABLE=1 bash \"$PWD/scripts/pg-test-server.sh\" stop")
    fi
    VERINTO_TEST_PG_DURABLE="$(VERINTO_PG_DURABLE=1 "${lower[@]}" bash scripts/pg-test-server.sh start)" || return 1
  fi
}
phase "test servers" servers
export QT_QPA_PLATFORM=offscreen
root="$PWD"
cd "${VERINTO_BUILD_DIR:-build}"
# The test entries are written when the programs are linked (tests/CMakeLists.txt): both runs
# below only read them.  Each group of tests writes what its tests did under Testing/results,
# emptied first, from which the suite check reads what ran.
rm -rf Testing/results
mkdir -p Testing/results
results="$(mktemp -d)"
# What runs beside the main run is timed on its own, its output kept in $results/NAME.log.
beside() { # NAME COMMAND...: starts COMMAND in the background ($! is its process)
  local name="$1"
  shift
  (
    start="$EPOCHREALTIME"
    rc=0
    "$@" >"$results/$name.log" 2>&1 || rc=$?
    since "$start" >"$results/$name.time"
    exit "$rc"
  ) &
}
# Waits for what beside NAME started (process PID), adds it as a phase and returns its status.
join_beside() { # NAME PID
  local rc=0
  wait "$2" || rc=$?
  add_phase "$1" "$(cat "$results/$1.time" 2>/dev/null || echo 0)" \
    "beside the tests$([ "$rc" -eq 0 ] || echo ", failed")"
  return "$rc"
}
# The fuzzing: its figures (or, when it fails, its end) follow the tests' output.  Beside
# the tests it runs about a third fewer inputs a second than on its own, its core
# notwithstanding (60 s: 7,321 against 10,990 on the same corpus; a cold run's 90 s, 10,447
# against 13,600 to 15,500 for its minute alone): two minutes beside them run about as many
# as one alone.
fuzz() {
  # A generous time per input: a busy machine must not pass for a hang.
  cd "$root" && VERINTO_FUZZ_TIMEOUT=60 bash scripts/fuzz.sh 120
}
fuzz_pid=""
if [ -n "${CI:-}" ]; then
  beside fuzz fuzz
  fuzz_pid=$!
fi
# The database library's PostgreSQL tests (label "durable") mostly wait for the durable
# server's disk flushes: they run there, two at a time, beside the others, and their output
# follows the others'.  Each test runs in one of the two runs, once.
beside "durable tests" env VERINTO_TEST_PG="$VERINTO_TEST_PG_DURABLE" "${lower[@]}" \
  ctest -j 2 --output-on-failure --timeout 600 -L '^durable$'
durable_pid=$!
# The main run starts two tests per core: a PostgreSQL test waits on its server for about
# half its time, which with one test per core left the cores idle for that half.
status=0
main_start="$EPOCHREALTIME"
"${lower[@]}" ctest -j "$(( 2 * $(nproc) ))" --output-on-failure --timeout 600 -LE '^durable$' "$@" \
  2>&1 | tee "$results/main.log" || status=$?
add_phase "tests" "$(since "$main_start")" "$([ "$status" -eq 0 ] || echo failed)"
durable_status=0
join_beside "durable tests" "$durable_pid" || durable_status=$?
echo "The database library's PostgreSQL tests on a durable server:"
cat "$results/durable tests.log"
fuzz_status=0
if [ -n "$fuzz_pid" ]; then
  join_beside "fuzz" "$fuzz_pid" || fuzz_status=$?
  if [ "$fuzz_status" -eq 0 ]; then
    echo "Fuzzing the workbook reader:"
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$results/fuzz.log" || true
  else
    tail -60 "$results/fuzz.log"
    echo "fuzzing the workbook reader failed"
  fi
fi
# What ran is the suite: every test the programs list ran once, in one run or the other.
# A run narrowed by arguments (-R …) is not the suite.
check_status=0
if [ $# -eq 0 ]; then
  phase "suite check" bash "$root/scripts/suite-ran.sh" bin Testing/results || check_status=$?
fi
print_phases
# The main run's summary closes the output.
grep -E '^[0-9]+% tests passed' "$results/main.log" | tail -n 1 || true
rm -rf "$results"
[ "$durable_status" -eq 0 ] || exit "$durable_status"
[ "$fuzz_status" -eq 0 ] || exit "$fuzz_status"
[ "$status" -eq 0 ] || exit "$status"
exit "$check_status"
