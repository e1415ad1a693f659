#!/usr/bin/env bash
# Runs a driver script against the real program in a private desktop session of its own, and
# exits with the driver's status. Everything the session started ends with it.
#
#   run.sh [--screen WxH] [--dpi N] [--wayland|--wayland-seat] [--no-bus] NAME PROGRAM DRIVER [ARG...]
#
#   --screen WxH   the screen's size (default 1024x768)
#   --dpi N        the X server's and Xft.dpi's density (default 96)
#   --wayland      weston's headless backend instead of Xvfb and openbox
#   --wayland-seat weston as a window of an Xvfb of its own (no window manager), whose pointer
#                  and keys, driven by xdotool, are weston's seat
#   --no-bus       no session bus, so no accessibility bridge starts in the program, as on most
#                  desktops; otherwise the driver runs on a private session bus (dbus-run-session)
#                  that carries the program's accessibility bridge and the AT-SPI registry
#
# The driver is a Python script, started as DRIVER PROGRAM ARG...; it imports this folder's
# desktop.py and wayland.py by name.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
screen=1024x768 dpi=96 wayland= bus=1 backend=headless
while [ $# -gt 0 ]; do
  case $1 in
    --screen) screen=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --wayland) wayland=1; shift ;;
    --wayland-seat) wayland=1 backend=x11; shift ;;
    --no-bus) bus=; shift ;;
    --*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 3 ] || { echo "usage: run.sh [--screen WxH] [--dpi N] [--wayland|--wayland-seat] [--no-bus] NAME PROGRAM DRIVER [ARG...]" >&2; exit 2; }
name=$1 program=$2 driver=$3
shift 3
export PYTHONDONTWRITEBYTECODE=1  # no cache files in the source tree
export PYTHONPATH=$here${PYTHONPATH:+:$PYTHONPATH}

# shellcheck source=x_session.sh
source "$here/x_session.sh"
x_session_begin "$name" "$program"
if [ -n "$wayland" ]; then
  # shellcheck source=wayland_session.sh
  source "$here/wayland_session.sh"
  wayland_session_start "$screen" 1 "$backend"
  echo "$name: weston ($backend, pixman) on $WAYLAND_DISPLAY"
else
  x_session_start "$screen" wm "$dpi"
  echo "$name: Xvfb on $DISPLAY at $dpi dpi with openbox"
fi

command=(/usr/bin/python3 "$driver" "$x_session_program" "$@")
if [ -n "$bus" ]; then
  x_session_spawn dbus-run-session -- "${command[@]}"
else
  unset DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  x_session_spawn "${command[@]}"
fi
wait "$x_session_last_pid"
