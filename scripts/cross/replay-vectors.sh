#!/usr/bin/env bash
# Feeds every solve row of the vectors table to the real velmora-solve in its batch form, as a
# shell on the target would, and compares its whole output and exit status with the table's.
#   scripts/cross/replay-vectors.sh TABLE SOLVE_ROWS [RUNNER...] PROGRAM
# SOLVE_ROWS is tests/cross/solve_rows, the table's one reader, built for the same target.
# RUNNER is the emulator that starts the target's programs (qemu, wine); none on the build machine.
set -euo pipefail
table=$(realpath "$1") solve_rows=$2
shift 2
program=${*: -1}
runner=("${@:1:$#-1}")
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-replay.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The files by bare names in the work folder: the same for every target's file names.
read -r rows want_status < <(cd "$work" && "${runner[@]}" "$solve_rows" "$table" input expected | tr -d '\r')

status=0
"${runner[@]}" "$program" < "$work/input" > "$work/output" || status=$?
if ! cmp -s "$work/expected" "$work/output"; then
  echo "velmora-solve's output differs from the table's ($rows rows); first differences:"
  diff "$work/expected" "$work/output" | head -20
  exit 1
fi
if [ "$status" -ne "$want_status" ]; then
  echo "velmora-solve ended with status $status, expected $want_status"
  exit 1
fi
echo "$rows solve rows: the same output, status $status"
