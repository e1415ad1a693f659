#!/usr/bin/env bash
# `cmake --install` into a scratch DESTDIR puts the program, its desktop entry, its icons and its
# metainfo in the freedesktop places under the prefix, velmora-solve and its manual page beside
# them, and nothing else.
#   check_installed_tree.sh BUILD_DIR APP_ID SIZE...
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
build=$1
shift
need_tool desktop-file-validate desktop-file-utils
need_tool appstreamcli appstream
need_tool file file
need_tool groff groff-base
need_tool lexgrog man-db

make_scratch "$build"
DESTDIR="$scratch/root" "${CMAKE:-cmake}" --install "$build" --prefix /usr >"$scratch/install.log" 2>&1 \
  || { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
check_tree "$scratch/root/usr" "$@"
echo "installed tree: $(files_under "$scratch/root/usr" | wc -l) files, all in place and valid"
