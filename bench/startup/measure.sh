#!/usr/bin/env bash
# Start-up of Velmora beside the toolkit's floor, an empty Qt Widgets window built in the same tree:
# time from launch to the main window first painted, and peak resident memory, under Xvfb; and the
# instructions each runs up to its first paint (callgrind, to the first backing-store flush), the
# figure that does not move with the machine's load.
#
#   bench/startup/measure.sh [-n RUNS] [-b BUILD_DIR]      (defaults: 10 runs, build/bench)
#
# Builds with the bench preset (Release). All programs run under the same conditions: a bare
# Xvfb 1280x1024 with no window manager (so no frame drawing is timed), the xcb platform, and no
# session bus, so none starts an accessibility bridge. After one warm-up run of each, the programs
# take turns, in an order that rotates every round; the figures are medians.
#
# A third program, the empty window with one label, is the reference Velmora is held to: the
# first text a Qt window draws initialises fontconfig and loads a font, which the empty window
# never does. Beside them run the calculators of the desktop that scripts/setup.sh bench
# installs (galculator, speedcrunch), each from a fresh home folder, as a new user meets them.
# shellcheck source=../preamble.sh
source "$(dirname "${BASH_SOURCE[0]}")/../preamble.sh"
root=$bench_root
bench_options RUNS 10 "$root/build/bench" "$@"
runs=$bench_count build=$bench_build

bench_prepare bench bench "$build" velmora startup_empty_window startup_text_window startup_paint_timer
cd "$root"
timer=$build/bench/startup/startup_paint_timer
declare -A programs=(
  [empty]=$build/bench/startup/startup_empty_window
  [text]=$build/bench/startup/startup_text_window
  [velmora]=$build/src/app/velmora
  [galculator]=galculator
  [speedcrunch]=speedcrunch
)
order=(empty text velmora galculator speedcrunch)

# shellcheck source=../../tests/support/desktop/x_session.sh
source "$root/tests/support/desktop/x_session.sh"
results=$(mktemp)
trap 'x_session_stop; rm -f "$results"' EXIT
x_session_start 1280x1024 nowm
export QT_QPA_PLATFORM=xcb
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON DBUS_SESSION_BUS_ADDRESS
export HOME=$x_session_dir/home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

measure_home() {  # a fresh home for every run: no program finds what an earlier run saved
  rm -rf "$HOME"
  mkdir -p "$HOME"
}

measure() {  # name
  local line
  measure_home
  local quiet=/dev/stderr
  case $1 in galculator | speedcrunch) quiet=/dev/null ;; esac  # their first-run notes, every run
  line=$("$timer" "${programs[$1]}" 2>"$quiet") || { echo "measure.sh: ${programs[$1]} did not paint" >&2; exit 1; }
  echo "$1 $line" >>"$results"
}
for name in "${order[@]}"; do measure "$name"; done
: >"$results"
for ((i = 0; i < runs; i++)); do
  for ((j = 0; j < ${#order[@]}; j++)); do
    measure "${order[(i + j) % ${#order[@]}]}"
  done
done

awk -v runs="$runs" '
  function median(name, key,    n, i, j, v, t) {
    n = 0
    for (i = 1; i <= count[name]; i++) v[++n] = data[name, key, i]
    for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  function row(label, name,    p, r) {
    p = median(name, "paint_ms"); r = median(name, "peak_rss_kb") / 1024
    printf "  %-24s %9.1f ms %9.1f ms %9.1f MiB %8.2fx %8.2fx %8.2fx %8.2fx\n", label, median(name, "map_ms"), p, r,
      p / floor_paint, r / floor_rss, p / label_paint, r / label_rss
  }
  {
    c = ++count[$1]
    for (f = 2; f <= NF; f++) { split($f, kv, "="); data[$1, kv[1], c] = kv[2] }
  }
  END {
    floor_paint = median("empty", "paint_ms"); floor_rss = median("empty", "peak_rss_kb") / 1024
    label_paint = median("text", "paint_ms"); label_rss = median("text", "peak_rss_kb") / 1024
    printf "Start-up under Xvfb 1280x1024 (no window manager), median of %d runs each:\n\n", runs
    printf "  %-24s %12s %12s %13s %9s %9s %9s %9s\n", "", "mapped", "first paint", "peak RSS", "paint/", "RSS/", "paint/", "RSS/"
    printf "  %-24s %12s %12s %13s %9s %9s %9s %9s\n", "", "", "", "", "floor", "floor", "label", "label"
    row("empty Qt window (floor)", "empty")
    row("window with one label", "text")
    row("velmora", "velmora")
    row("galculator", "galculator")
    row("speedcrunch", "speedcrunch")
    vp = median("velmora", "paint_ms"); vr = median("velmora", "peak_rss_kb") / 1024
    printf "\n  goal: first paint <= 1.10x the one-label window: %s (%.2fx); peak memory <= 1.05x: %s (%.2fx)\n",
      vp <= 1.10 * label_paint ? "met" : "missed", vp / label_paint, vr <= 1.05 * label_rss ? "met" : "missed", vr / label_rss
    split("galculator speedcrunch", peers, " ")
    for (i = 1; i <= 2; i++) {
      pp = median(peers[i], "paint_ms"); pr = median(peers[i], "peak_rss_kb") / 1024
      printf "  goal: below %s in time and memory: %s (%.2fx, %.2fx)\n", peers[i],
        vp < pp && vr < pr ? "met" : "missed", vp / pp, vr / pr
    }
  }' "$results"

first_paint_instructions() {  # name: the instructions from launch to the first backing-store flush
  local out=$x_session_dir/callgrind.$1 pid i
  rm -f "$out" "$out".*
  measure_home
  valgrind --tool=callgrind --dump-before='*BackingStore::flush*' --callgrind-out-file="$out" \
    "${programs[$1]}" >/dev/null 2>&1 &
  pid=$!
  for ((i = 0; i < 1200; i++)); do
    grep -qs '^totals:' "$out.1" && break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk '/^totals:/ { print $2; found = 1 } END { exit !found }' "$out.1" ||
    { echo "measure.sh: ${programs[$1]} did not paint under callgrind" >&2; exit 1; }
}
empty_instructions=$(first_paint_instructions empty)
text_instructions=$(first_paint_instructions text)
velmora_instructions=$(first_paint_instructions velmora)
awk -v empty="$empty_instructions" -v text="$text_instructions" -v velmora="$velmora_instructions" 'BEGIN {
  printf "\nInstructions to the first paint (callgrind, one run each):\n\n"
  printf "  %-24s %9.2f M\n", "empty Qt window (floor)", empty / 1e6
  printf "  %-24s %9.2f M\n", "window with one label", text / 1e6
  printf "  %-24s %9.2f M %8.3fx the one-label window\n", "velmora", velmora / 1e6, velmora / text
  printf "\n  goal: instructions <= 1.05x the one-label window: %s (%.3fx, %+.2f M)\n",
    velmora <= 1.05 * text ? "met" : "missed", velmora / text, (velmora - text) / 1e6
}'
