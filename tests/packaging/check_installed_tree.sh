#!/usr/bin/env bash
# `cmake --install` into a scratch DESTDIR puts the program, its desktop entry, its icons and its
# metainfo in the freedesktop places under the prefix, velmora-solve and its manual page beside
# them, and nothing else, each with its mode whatever the installer's umask.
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
# Under umask 000, so that every mode comes from the install rules, none from the installer.
(umask 000 && DESTDIR="$scratch/root" "${CMAKE:-cmake}" --install "$build" --prefix /usr) >"$scratch/install.log" 2>&1 \
  || { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
check_tree "$scratch/root/usr" "$@"
odd=$(cd "$scratch/root" && find usr \( -type d ! -perm 0755 \) -o \( -type f ! -perm 0644 ! -perm 0755 \) -o \( -perm /022 \))
[ -z "$odd" ] || { echo "$odd" >&2; fail "installed under umask 000, these have modes other than 0755 and 0644"; }
echo "installed tree: $(files_under "$scratch/root/usr" | wc -l) files, all in place and valid"
