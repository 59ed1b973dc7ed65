#!/usr/bin/env bash
# Fuzzes the workbook reader for a given time: scripts/fuzz.sh SECONDS [JOBS] [FORMAT]
# (scripts/fuzz.sh build only builds the fuzz target, for a run that follows).
# (VERINTO_FUZZ_TIMEOUT, seconds, overrides the time one input may take.)  FORMAT xls or
# xlsx keeps the run on that reader: its corpus (build-fuzz/corpus-FORMAT) is seeded with
# that format's workbooks only, and every input is given the format's signature.
# Builds fuzz/ with clang and the sanitizers into build-fuzz/, then runs libFuzzer on a
# corpus seeded with the workbooks kept with the tests (tests/data) (new inputs it finds are
# kept in build-fuzz/corpus).  A crash, a sanitizer report, an input slower than 20 s (a
# package may rightly unfold to the limits, which takes a few seconds under the sanitizers)
# or one that makes the process hold more than 1 GB (the sanitizers' own share included), or
# a single allocation over 512 MB, stops the run and leaves the input in
# build-fuzz/ (crash-*, timeout-*, oom-*); the exit status is then non-zero.  The closing
# statistics give the number of executions (stat::number_of_executed_units).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN="${1:-60}"
JOBS="${2:-1}"
FORMAT="${3:-}"
BUILD=build-fuzz
case "$FORMAT" in
  "") CORPUS=corpus; SEEDS=(tests/data/*/*.xls*) ;;
  xls) CORPUS=corpus-xls; SEEDS=(tests/data/*/*.xls) ;;
  xlsx) CORPUS=corpus-xlsx; SEEDS=(tests/data/*/*.xlsx) ;;
  *) echo "FORMAT is xls or xlsx"; exit 2 ;;
esac
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
command -v clang++ >/dev/null || { echo "clang++ is needed (apt-get install clang)"; exit 1; }
command -v clang >/dev/null || { echo "clang is needed (apt-get install clang)"; exit 1; }
# minizip's Debian source, fetched once (scripts/deps.sh test makes the source packages
# reachable), so that the unzipping runs under the sanitizers too; without it the system's
# library is linked and the run says so.
mkdir -p "$BUILD"
MINIZIP_SRC="$(ls -d "$PWD/$BUILD"/minizip-src/minizip-*/ 2>/dev/null | head -n 1 || true)"
if [ -z "$MINIZIP_SRC" ]; then
  rm -rf "$BUILD/minizip-src" && mkdir -p "$BUILD/minizip-src"
  if (cd "$BUILD/minizip-src" && apt-get source -qq minizip >/dev/null 2>&1); then
    MINIZIP_SRC="$(ls -d "$PWD/$BUILD"/minizip-src/minizip-*/ 2>/dev/null | head -n 1 || true)"
  fi
  [ -n "$MINIZIP_SRC" ] || echo "minizip's source could not be fetched: fuzzing with the system's minizip (not instrumented)"
fi
if [ ! -f "$BUILD/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S fuzz -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
CC=clang CXX=clang++ cmake -S fuzz -B "$BUILD" -DVERINTO_MINIZIP_SOURCE="${MINIZIP_SRC%/}" | grep minizip || true
cmake --build "$BUILD" -j "$(nproc)"
[ "$SECONDS_TO_RUN" != build ] || exit 0
mkdir -p "$BUILD/$CORPUS"
cp -n "${SEEDS[@]}" "$BUILD/$CORPUS/"
if [ -n "$FORMAT" ]; then export VERINTO_FUZZ_FORMAT="$FORMAT"; fi
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$BUILD"
args=(-max_total_time="$SECONDS_TO_RUN" -rss_limit_mb=1024 -malloc_limit_mb=512 -timeout="${VERINTO_FUZZ_TIMEOUT:-20}" -max_len=65536
      -print_final_stats=1 "$CORPUS")
if [ "$JOBS" -gt 1 ]; then
  exec ./workbook_fuzz -fork="$JOBS" -ignore_crashes=0 "${args[@]}"
fi
exec ./workbook_fuzz "${args[@]}"
