# A private X session for driving the real program: Xvfb on a free display number with its own
# authorization cookie, and openbox as the window manager (real frames, placement, activation,
# stacking). Sourced by run.sh (the tests and the soak run), the screenshot script and the start-up benchmark.
#
#   x_session_start [WIDTHxHEIGHT] [wm|nowm] [DPI]
#                                              exports DISPLAY, XAUTHORITY, XDG_RUNTIME_DIR; DPI
#                                              (default 96) is the server's and Xft.dpi's
#   x_session_spawn CMD...                     starts CMD in its own process group, cleaned up with the rest
#   x_session_stop                             ends everything started here (also run from the EXIT trap)
#   x_session_begin NAME PROGRAM               what a test of the program does first: checks PROGRAM
#                                              (as x_session_program), installs the clean-up traps and,
#                                              under AddressSanitizer, the X libraries' suppressions
#
# Every process started here is a process-group leader (setsid), so stopping a group also ends
# what it spawned: the D-Bus daemon of dbus-run-session, the accessibility bus it activates, the
# program under test.

x_session_dir=
x_session_groups=()
x_session_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

x_session_begin() {
  x_session_program=$(realpath "$2")
  [ -x "$x_session_program" ] || { echo "$1: no program at $x_session_program" >&2; exit 1; }
  trap x_session_stop EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  # Under the sanitize preset: what the X libraries do that AddressSanitizer misreads is listed,
  # with the reason, in asan.supp.
  if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:suppressions=$x_session_here/asan.supp"
  fi
}

x_session_stop() {
  local pgid
  # Newest first: the program and the buses before the window manager and the server they use.
  for ((i = ${#x_session_groups[@]} - 1; i >= 0; i--)); do
    pgid=${x_session_groups[i]}
    kill -TERM -- "-$pgid" 2>/dev/null || true
  done
  for pgid in "${x_session_groups[@]}"; do
    for _ in $(seq 50); do
      kill -0 -- "-$pgid" 2>/dev/null || break
      sleep 0.02
    done
    kill -KILL -- "-$pgid" 2>/dev/null || true
  done
  x_session_groups=()
  if [ -n "$x_session_dir" ]; then
    rm -rf -- "$x_session_dir"
    x_session_dir=
  fi
}

x_session_spawn() {
  setsid "$@" &
  x_session_groups+=("$!")
  x_session_last_pid=$!
}

x_session_fail() {
  echo "x session: $*" >&2
  if [ -n "$x_session_dir" ] && [ -s "$x_session_dir/xvfb.log" ]; then
    echo "--- Xvfb log:" >&2
    tail -n 20 "$x_session_dir/xvfb.log" >&2
  fi
  return 1
}

# Waits up to $1 seconds for the command after it to succeed.
x_session_wait() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

x_session_start() {
  local size=${1:-1280x1024} wm=${2:-wm} dpi=${3:-96}
  for tool in Xvfb xauth mcookie xprop; do
    command -v "$tool" >/dev/null || x_session_fail "$tool is missing (bash scripts/setup.sh test installs it)" || return 1
  done
  x_session_dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-x.XXXXXX")
  chmod 700 "$x_session_dir"
  export XDG_RUNTIME_DIR=$x_session_dir/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  export XAUTHORITY=$x_session_dir/Xauthority
  : >"$XAUTHORITY"

  # Parallel runs pick different numbers: a number whose lock file exists is skipped, and if two
  # runs still race for one, the loser's Xvfb exits and it tries the next number.
  local display= number
  for number in $(seq $((100 + RANDOM % 400)) 999) $(seq 100 999); do
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    xauth -q -f "$XAUTHORITY" add ":$number" . "$(mcookie)"
    local ready=$x_session_dir/ready.$number
    # -displayfd: Xvfb writes the number once it accepts connections.
    x_session_spawn Xvfb ":$number" -screen 0 "${size}x24" -noreset -nolisten tcp \
      -dpi "$dpi" -auth "$XAUTHORITY" -displayfd 3 3>"$ready" >>"$x_session_dir/xvfb.log" 2>&1
    local xvfb=$x_session_last_pid
    while kill -0 "$xvfb" 2>/dev/null && ! [ -s "$ready" ]; do sleep 0.01; done
    if [ -s "$ready" ]; then
      display=:$number
      break
    fi
    unset 'x_session_groups[-1]'
  done
  [ -n "$display" ] || x_session_fail "no free display number for Xvfb" || return 1
  export DISPLAY=$display
  # Desktops tell programs their screen's density in the Xft.dpi resource, as xrdb would.
  if [ "$dpi" != 96 ]; then
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"$'\n' ||
      x_session_fail "could not set Xft.dpi" || return 1
  fi

  if [ "$wm" = wm ]; then
    command -v openbox >/dev/null || x_session_fail "openbox is missing" || return 1
    # An empty configuration folder: the machine user's own openbox settings don't apply.
    mkdir -p "$x_session_dir/config"
    XDG_CONFIG_HOME=$x_session_dir/config x_session_spawn openbox --sm-disable \
      >>"$x_session_dir/openbox.log" 2>&1
    x_session_wait 10 x_session_wm_running || x_session_fail "openbox did not start" || return 1
  fi
}

x_session_wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}
