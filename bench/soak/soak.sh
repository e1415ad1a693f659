#!/usr/bin/env bash
# The soak run: the real program under Xvfb and openbox, a set number of error boxes, solves and
# retypes (each kind in a program of its own), its resident memory sampled every 10
# operations; prints the growth per operation after the first tenth, then the time and memory
# of a 16 MB paste into a field and the processor time it costs afterwards.
#
#   bench/soak/soak.sh [-n OPERATIONS] [-b BUILD_DIR]   (defaults: 3000 of each, build/default)
#
# A benchmark, not a test: it takes minutes and judges nothing but prints the goal.
# shellcheck source=../preamble.sh
source "$(dirname "${BASH_SOURCE[0]}")/../preamble.sh"
bench_options OPERATIONS 3000 "$bench_root/build/default" "$@"
operations=$bench_count build=$bench_build

bench_prepare test default "$build" velmora
cd "$bench_root"

# No session bus: no accessibility bridge runs in the program, as on most desktops.
bash tests/support/desktop/run.sh --no-bus soak "$build/src/app/velmora" bench/soak/soak.py "$operations"
