#!/usr/bin/env bash
# Checks that ctest ran the suite: every test that the test programs in BIN_DIR list ran, and
# once.  Each group of tests writes what its tests did to RESULTS_DIR/<program>.<n>.xml
# (GoogleTest's XML, see cmake/TestGroups.cmake); a group that crashed wrote nothing, and its
# tests count as not run.  A test named DISABLED_… is a helper that another test starts as a
# process of its own: it is listed, and not run on its own.  Prints one line; fails when a
# program's count differs or a test ran twice.
# Usage: suite-ran.sh BIN_DIR RESULTS_DIR
set -euo pipefail
bin="$1"
results="$2"
declare -A listed ran
helpers=0
for program in "$bin"/test_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name="$(basename "$program")"
  list="$(QT_QPA_PLATFORM=offscreen "$program" --gtest_list_tests 2>/dev/null | grep '^  ' || true)"
  all="$(grep -c . <<<"$list" || true)"
  disabled="$(grep -c '^  DISABLED_' <<<"$list" || true)"
  listed[$name]=$(( all - disabled ))
  helpers=$(( helpers + disabled ))
  ran[$name]=0
done
# Each test that ran, as "<program> <suite>.<name>", from the groups' files.
names="$(mktemp)"
trap 'rm -f "$names"' EXIT
files=("$results"/test_*.xml)
if [ -f "${files[0]}" ]; then
  awk '/<testcase / && / status="run"/ {
         program = FILENAME; sub(/.*\//, "", program); sub(/\..*/, "", program)
         name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
         suite = $0; sub(/.* classname="/, "", suite); sub(/".*/, "", suite)
         print program, suite "." name
       }' "${files[@]}" >"$names"
fi
while read -r program count; do
  ran[$program]=$count
done < <(awk '{ n[$1]++ } END { for (p in n) print p, n[p] }' "$names")
wrong=()
total=0
for name in $(printf '%s\n' "${!listed[@]}" | sort); do
  total=$(( total + listed[$name] ))
  [ "${listed[$name]}" -eq "${ran[$name]:-0}" ] || wrong+=("$name: ${listed[$name]} listed, ${ran[$name]:-0} run")
done
# A test named twice ran twice.
twice="$(sort "$names" | uniq -d | head -n 3 | cut -d' ' -f2 | paste -sd, - || true)"
[ -z "$twice" ] || wrong+=("ran more than once: $twice")
if [ ${#wrong[@]} -gt 0 ]; then
  ( IFS=';'; echo "Not every listed test ran once: ${wrong[*]}" ) | sed 's/;/; /g'
  exit 1
fi
echo "Every listed test ran once: $total tests of ${#listed[@]} programs ($helpers helpers that other tests start are not run on their own)."
