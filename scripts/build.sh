#!/usr/bin/env bash
# Configures and builds into ./build (ccache + ninja, all cores). Extra args: cmake targets;
# --configure alone only configures.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# ccache keys a compile on the files the compiler's own dependency list names (-MD, which the
# build passes anyway) instead of running the preprocessor first: a compile it has not seen,
# every compile of a cold build, then costs the compile alone.
export CCACHE_DEPEND=1
BUILD_DIR="${VERINTO_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
[ "${1:-}" != "--configure" ] || exit 0
JOBS="${VERINTO_JOBS:-$(nproc)}"
if [ $# -gt 0 ]; then
  cmake --build "$BUILD_DIR" -j "$JOBS" --target "$@"
else
  cmake --build "$BUILD_DIR" -j "$JOBS"
fi
