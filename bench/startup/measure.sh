#!/usr/bin/env bash
# Start-up of Velmora beside the toolkit's floor, an empty Qt Widgets window built in the same tree:
# time from launch to the main window first painted, and peak resident memory, under Xvfb.
#
#   bench/startup/measure.sh [-n RUNS] [-b BUILD_DIR]      (defaults: 10 runs, build/bench)
#
# Builds with the bench preset (Release). Both programs run under the same conditions: a bare
# Xvfb 1280x1024 with no window manager (so no frame drawing is timed), the xcb platform, and no
# session bus, so neither starts its accessibility bridge. Runs alternate between the two programs
# after one warm-up run of each; the figures are medians.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=10
build=$root/build/bench
while getopts n:b: option; do
  case $option in
    n) runs=$OPTARG ;;
    b) build=$(realpath -m "$OPTARG") ;;
    *) echo "usage: $0 [-n RUNS] [-b BUILD_DIR]" >&2; exit 2 ;;
  esac
done

cd "$root"
bash scripts/setup.sh test
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" --target velmora startup_empty_window startup_paint_timer >/dev/null
timer=$build/bench/startup/startup_paint_timer
floor=$build/bench/startup/startup_empty_window
program=$build/src/app/velmora

# shellcheck source=../../tests/e2e/x_session.sh
source "$root/tests/e2e/x_session.sh"
trap x_session_stop EXIT
x_session_start 1280x1024 nowm
export QT_QPA_PLATFORM=xcb
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON DBUS_SESSION_BUS_ADDRESS

results=$(mktemp)
measure() {  # name program
  local line
  line=$("$timer" "$2") || { echo "measure.sh: $2 failed to start or paint" >&2; exit 1; }
  echo "$1 $line" >>"$results"
}
measure warmup "$floor"
measure warmup "$program"
: >"$results"
for ((i = 0; i < runs; i++)); do
  if ((i % 2)); then
    measure velmora "$program"; measure floor "$floor"
  else
    measure floor "$floor"; measure velmora "$program"
  fi
done

awk -v runs="$runs" '
  function median(name, key,    n, i, j, v, t) {
    n = 0
    for (i = 1; i <= count[name]; i++) v[++n] = data[name, key, i]
    for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  {
    c = ++count[$1]
    for (f = 2; f <= NF; f++) { split($f, kv, "="); data[$1, kv[1], c] = kv[2] }
  }
  END {
    fm = median("floor", "map_ms"); fp = median("floor", "paint_ms"); fr = median("floor", "peak_rss_kb") / 1024
    vm = median("velmora", "map_ms"); vp = median("velmora", "paint_ms"); vr = median("velmora", "peak_rss_kb") / 1024
    printf "Start-up under Xvfb 1280x1024 (no window manager), median of %d runs each:\n\n", runs
    printf "  %-18s %12s %12s %14s\n", "", "mapped", "first paint", "peak RSS"
    printf "  %-18s %9.1f ms %9.1f ms %10.1f MiB\n", "empty Qt window", fm, fp, fr
    printf "  %-18s %9.1f ms %9.1f ms %10.1f MiB\n", "velmora", vm, vp, vr
    printf "  %-18s %12s %11.2fx %13.2fx\n", "velmora / empty", "", vp / fp, vr / fr
    printf "\n  goal: first paint <= 1.25x (%s), peak memory <= 1.15x (%s)\n",
      vp / fp <= 1.25 ? "met" : "missed", vr / fr <= 1.15 ? "met" : "missed"
  }' "$results"
rm -f "$results"
