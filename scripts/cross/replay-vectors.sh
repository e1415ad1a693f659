#!/usr/bin/env bash
# Feeds every solve row of the vectors table to the real velmora-solve in its batch form, as a
# shell on the target would, and compares its whole output and exit status with the table's.
#   scripts/cross/replay-vectors.sh TABLE [RUNNER...] PROGRAM
# RUNNER is the emulator that starts the target's program (qemu, wine); none on the build machine.
set -euo pipefail
table=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-replay.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The table's escapes as its solve rows use them: \s a space, \\ a backslash, \e the empty text.
awk -F'\t' -v input="$work/input" -v expected="$work/expected" -v faults="$work/faults" '
  function unescape(field,    out, i, c, next_c) {
    if (field == "\\e") return ""
    out = ""
    for (i = 1; i <= length(field); i++) {
      c = substr(field, i, 1)
      if (c != "\\") { out = out c; continue }
      next_c = substr(field, ++i, 1)
      if (next_c == "s") out = out " "
      else if (next_c == "\\") out = out "\\"
      else { printf "line %d: an escape this replay does not read: %s\n", NR, field > "/dev/stderr"; exit 2 }
    }
    return out
  }
  $1 == "solve" {
    print unescape($2) "\t" unescape($3) "\t" unescape($4) > input
    if ($5 == "OK") print unescape($6) "\t" unescape($7) > expected
    else { print "error\t" unescape($6) "." > expected; fault = 1 }
    rows++
  }
  END { if (!rows) exit 2; print fault + 0 > faults; print rows }
' "$table" > "$work/rows"

status=0
"$@" < "$work/input" > "$work/output" || status=$?
want_status=$(cat "$work/faults")
if ! cmp -s "$work/expected" "$work/output"; then
  echo "velmora-solve's output differs from the table's ($(cat "$work/rows") rows); first differences:"
  diff "$work/expected" "$work/output" | head -20
  exit 1
fi
if [ "$status" -ne "$want_status" ]; then
  echo "velmora-solve ended with status $status, expected $want_status"
  exit 1
fi
echo "$(cat "$work/rows") solve rows: the same output, status $status"
