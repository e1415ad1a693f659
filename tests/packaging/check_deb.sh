#!/usr/bin/env bash
# The Debian package CPack makes: its files are those of an installation under /usr, owned by
# root; its Depends name what the program needs at run time and nothing it needs only to be built.
#   check_deb.sh BUILD_DIR VERSION APP_ID SIZE...
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
build=$1 version=$2
shift 2
need_tool "${CPACK:-cpack}" cmake
need_tool dpkg-deb dpkg
need_tool dpkg-shlibdeps dpkg-dev
need_tool desktop-file-validate desktop-file-utils
need_tool appstreamcli appstream
need_tool file file
need_tool groff groff-base
need_tool lexgrog man-db

make_scratch "$build"
"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages, not one"
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = velmora ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "package version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture is '$(field Architecture)'"
for name in Maintainer Description Section Homepage; do
  [ -n "$(field "$name")" ] || fail "the control file has no $name"
done

# Depends: package names alone, one a line.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$' | LC_ALL=C sort -u)
echo "Depends: $(field Depends)"
# What the program links (found by dpkg-shlibdeps) and what it opens without linking: the
# package holding Qt's X11 platform plugin, whichever it is on this release, and the fonts.
xcb_plugin=$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' -print -quit)
[ -n "$xcb_plugin" ] || fail "Qt's X11 platform plugin is not on this machine"
xcb_package=$(dpkg -S "$xcb_plugin" | cut -d: -f1)
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 "$xcb_package" fonts-liberation; do
  grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
for name in $depends; do
  case $name in
    *-dev|*-dev-tools|cmake|ninja-build|build-essential|g++*|gcc*|clang*|libgtest*|libbenchmark*|xvfb|imagemagick|librsvg2-bin)
      fail "Depends names $name, which only building or testing needs" ;;
  esac
done

# Contents: exactly an installation under /usr, every entry owned by root.
owners=$(dpkg-deb --contents "$deb" | awk '{print $2}' | LC_ALL=C sort -u)
[ "$owners" = root/root ] || fail "entries owned by $owners, not root/root"
dpkg-deb --extract "$deb" "$scratch/root"
check_tree "$scratch/root/usr" "$@"
for program in velmora velmora-solve; do
  file -b "$scratch/root/usr/bin/$program" | grep -q ', stripped' || fail "the packaged $program is not stripped"
done
echo "package $(basename "$deb"): $(dpkg-deb --contents "$deb" | grep -vc '/$') files, all in place and valid"
