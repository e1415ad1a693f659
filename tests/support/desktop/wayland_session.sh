# A private Wayland session for driving the real program: weston drawing with pixman (without it
# the headless backend draws nothing), on a socket of its own in a private 0700 runtime folder,
# with the debug protocol on so weston-screenshooter can take the screen. Sourced after
# x_session.sh, whose spawning, clean-up and x_session_begin it shares.
#
#   wayland_session_start [WIDTHxHEIGHT] [SCALE] [headless|x11]
#                         exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY
#
# The headless backend has no seat: nothing can point, press or type there, and no window is
# ever active. The x11 backend runs weston as a window at the top left of an Xvfb of its own,
# without a window manager: xdotool's pointer and keys there reach weston as its seat's, and
# DISPLAY stays exported for xdotool (the program is started without it).

wayland_session_start() {
  local size=${1:-1280x1024} scale=${2:-1} backend=${3:-headless}
  command -v weston >/dev/null || x_session_fail "weston is missing (bash scripts/setup.sh test installs it)" || return 1
  if [ "$backend" = x11 ]; then
    x_session_start "$size" nowm || return 1
  else
    x_session_dir=$(mktemp -d "${TMPDIR:-/tmp}/velmora-wl.XXXXXX")
    chmod 700 "$x_session_dir"
    export XDG_RUNTIME_DIR=$x_session_dir/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset DISPLAY
  fi
  export WAYLAND_DISPLAY=velmora-wayland
  # A plain background and no panel, so a screenshot shows the program's windows alone.
  cat >"$x_session_dir/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff3a6ea5
panel-position=none
locking=false
INI
  x_session_spawn weston --backend="$backend-backend.so" --use-pixman --debug \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 --config="$x_session_dir/weston.ini" \
    --width="${size%x*}" --height="${size#*x}" --scale="$scale" \
    --log="$x_session_dir/weston.log" >/dev/null 2>&1
  x_session_wait 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
    x_session_fail "weston did not start: $(tail -n 5 "$x_session_dir/weston.log" 2>/dev/null)" || return 1
}
