#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (SQLite and PostgreSQL).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/build.sh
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
if [ -z "${VERINTO_TEST_PG:-}" ]; then
  # Stop the server afterwards only when this run started it.
  if ! bash scripts/pg-test-server.sh status; then
    trap "bash \"$PWD/scripts/pg-test-server.sh\" stop" EXIT
  fi
  VERINTO_TEST_PG="$(bash scripts/pg-test-server.sh start)"
  export VERINTO_TEST_PG
fi
export QT_QPA_PLATFORM=offscreen
cd "${VERINTO_BUILD_DIR:-build}"
ctest -j "$(nproc)" --output-on-failure --timeout 600 "$@"
