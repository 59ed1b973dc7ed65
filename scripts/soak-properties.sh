#!/usr/bin/env bash
# Soaks the books property sequences (tests/core/books_property_test.cpp): every sequence over
# many seeds, in parallel, on SQLite and (when VERINTO_TEST_PG is set) on PostgreSQL.  Not run
# by CI.  Prints each failing seed with the step the failure names, and asserts across the soak
# that each play a sequence must reach ran at least once (a single seed may miss one).
#
#   scripts/soak-properties.sh [--seeds N] [--pg-seeds M] [--from F] [--jobs J] [--steps S] [--filter GLOB]
#
# --seeds     seeds per sequence on SQLite (default 100)
# --pg-seeds  seeds per sequence on PostgreSQL (default 10; 0 leaves PostgreSQL out)
# --from      the first seed (default 1), so that a later soak tries seeds an earlier one did not
# --jobs      runs at once (default 3)
# --steps     steps per run instead of each sequence's own
# --filter    sequences to soak, a gtest pattern over their names (default every one: *)
# Replay one failure by hand with VERINTO_PROPERTY_SEED (and VERINTO_PROPERTY_STEPS).
set -uo pipefail
cd "$(dirname "$0")/.."
seeds=100 pgSeeds=10 from=1 jobs=3 steps="" filter="*"
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="$2"; shift 2 ;;
    --pg-seeds) pgSeeds="$2"; shift 2 ;;
    --from) from="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --steps) steps="$2"; shift 2 ;;
    --filter) filter="$2"; shift 2 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
  esac
done
bin="${VERINTO_BUILD_DIR:-build}/bin/test_core"
[ -x "$bin" ] || { echo "build test_core first: $bin" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sequences: "Engines/BooksProperty.<name>/<engine>".
"$bin" --gtest_list_tests --gtest_filter="Engines/BooksProperty.${filter}" |
  awk '/^[^ ]/{suite=$1} /^  /{print suite $1}' > "$work/tests"
: > "$work/runs"
while read -r t; do
  case "$t" in
    */sqlite) n=$seeds ;;
    */postgresql) [ -n "${VERINTO_TEST_PG:-}" ] || continue; n=$pgSeeds ;;
    *) n=$seeds ;;
  esac
  for ((s = from; s < from + n; s++)); do echo "$t $s"; done >> "$work/runs"
done < "$work/tests"
total=$(wc -l < "$work/runs")
echo "soaking $(wc -l < "$work/tests") sequences, $total runs, $jobs at a time${steps:+, $steps steps each}"

run() {
  local t="$1" s="$2" key
  key=$(echo "$t" | tr '/.' '__')."$s"
  if env VERINTO_PROPERTY_SEED="$s" ${steps:+VERINTO_PROPERTY_STEPS=$steps} VERINTO_PROPERTY_COUNTS="$work/counts.$key" \
     "$bin" --gtest_filter="$t" > "$work/log.$key" 2>&1; then
    rm -f "$work/log.$key"
  else
    # The failure names its seed and step ("…, seed N, step M (what)").
    where=$(grep -m1 -o "seed [0-9]*, step [0-9]* ([^)]*)" "$work/log.$key" || true)
    echo "FAIL $t seed $s${where:+: $where}"
    grep -m3 -A3 "Failure" "$work/log.$key" | sed 's/^/    /'
  fi
}
export -f run
export bin steps work
xargs -P "$jobs" -L 1 bash -c 'run "$0" "$1"' < "$work/runs" | tee "$work/failures"
failed=$(grep -c '^FAIL' "$work/failures" || true)

# What each sequence's plays reached, summed over its seeds: every play at least once.
unreached=0
while read -r t; do
  key=$(echo "$t" | tr '/.' '__')
  ls "$work"/counts."$key".* > /dev/null 2>&1 || continue
  missing=$(cat "$work"/counts."$key".* | awk '{sum[$1] += $2} END {for (k in sum) if (sum[k] <= 0) print k}')
  if [ -n "$missing" ]; then
    echo "UNREACHED $t: $(echo $missing)"
    unreached=$((unreached + 1))
  fi
done < "$work/tests"
echo "runs: $total, failed: $failed, sequences with a play never reached: $unreached"
[ "$failed" -eq 0 ] && [ "$unreached" -eq 0 ]
