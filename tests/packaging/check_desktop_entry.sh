#!/usr/bin/env bash
# The desktop entry validates without a remark, starts the installed program by name, and
# carries what links the program's windows to it: the application id the program gives Qt as its
# desktop file name, and the X11 window class.
#   check_desktop_entry.sh DESKTOP_FILE APP_ID PROGRAM_SOURCE_DIR...
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
desktop=$1 app_id=$2
shift 2
need_tool desktop-file-validate desktop-file-utils

[ "$(basename "$desktop")" = "$app_id.desktop" ] || fail "the desktop entry is named $(basename "$desktop")"
remarks=$(desktop-file-validate "$desktop" 2>&1) || { echo "$remarks" >&2; fail "desktop-file-validate rejects it"; }
[ -z "$remarks" ] || { echo "$remarks" >&2; fail "desktop-file-validate has remarks"; }

value() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(value Type)" = Application ] || fail "Type is '$(value Type)'"
[ "$(value Name)" = Velmora ] || fail "Name is '$(value Name)', not the application title"
[ "$(value Exec)" = velmora ] || fail "Exec is '$(value Exec)': the program takes no arguments and is installed as velmora"
[ "$(value Icon)" = "$app_id" ] || fail "Icon is '$(value Icon)', not the application id"
[ "$(value Terminal)" = false ] || fail "Terminal is '$(value Terminal)'"
# On X11, Qt names the window's WM_CLASS after the executable ("velmora", "velmora") and sets no
# desktop-file property; the desktop file name reaches only Wayland compositors. X11 window
# managers link window and entry through StartupWMClass.
[ "$(value StartupWMClass)" = "$(value Exec)" ] || fail "StartupWMClass is '$(value StartupWMClass)', the window's WM_CLASS is '$(value Exec)'"

grep -rqs --include='*.cpp' --include='*.h' "setDesktopFileName" "$@" \
  || fail "the program does not set Qt's desktop file name"
grep -rqs --include='*.cpp' --include='*.h' "\"$app_id\"" "$@" \
  || fail "the program does not use the application id $app_id"
echo "desktop entry $app_id.desktop: valid, and the program names the same id"
