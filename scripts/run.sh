#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
# The data root is build/bin (or $VERINTO_HOME); a fresh account set is made on first start.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh verinto
exec ./"${VERINTO_BUILD_DIR:-build}"/bin/verinto "$@"
