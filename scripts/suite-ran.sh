#!/usr/bin/env bash
# Checks that ctest ran the suite: every test that the test programs in BIN_DIR list ran, and
# once, over the ctest runs whose output (LOG, for its label summary) and JUnit file (XML) are
# given.  Each program's tests carry its label (test_<label>).  Prints one line; fails when a
# program's count differs or a test ran twice.
# Usage: suite-ran.sh BIN_DIR LOG... XML...
set -euo pipefail
bin="$1"
shift
logs=()
xmls=()
for f in "$@"; do
  case "$f" in
    *.xml) xmls+=("$f") ;;
    *) logs+=("$f") ;;
  esac
done
declare -A listed ran
# What each program lists.  (A test named DISABLED_… is a helper that another test starts:
# ctest counts it under the program's label and reports it as not run, disabled.)
for program in "$bin"/test_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name="$(basename "$program")"
  listed[$name]="$(QT_QPA_PLATFORM=offscreen "$program" --gtest_list_tests 2>/dev/null | grep -c '^  ' || true)"
  ran[$name]=0
done
# What ran, by label: ctest's "Label Time Summary" counts the tests of each label it ran.
for log in "${logs[@]}"; do
  while read -r label count; do
    ran[test_$label]=$(( ${ran[test_$label]:-0} + count ))
  done < <(sed -nE '/^Label Time Summary:/,/^$/ s/^([^ ]+) +=.*\(([0-9]+) tests?\)$/\1 \2/p' "$log")
done
wrong=()
total=0
for name in $(printf '%s\n' "${!listed[@]}" | sort); do
  total=$(( total + listed[$name] ))
  [ "${listed[$name]}" -eq "${ran[$name]}" ] || wrong+=("$name: ${listed[$name]} listed, ${ran[$name]} run")
done
# A test named twice ran twice.
twice="$(cat "${xmls[@]}" | grep -o '<testcase name="[^"]*"' | sort | uniq -d | head -n 3 |
  sed -E 's/<testcase name="(.*)"/\1/' | paste -sd, - || true)"
[ -z "$twice" ] || wrong+=("ran more than once: $twice")
if [ ${#wrong[@]} -gt 0 ]; then
  ( IFS=';'; echo "Not every listed test ran once: ${wrong[*]}" ) | sed 's/;/; /g'
  exit 1
fi
echo "Every listed test ran once: $total tests of ${#listed[@]} programs."
