#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (SQLite and PostgreSQL).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
bash scripts/build.sh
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
