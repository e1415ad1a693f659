#!/usr/bin/env bash
# Makes a private arm64 root holding Qt's arm64 development files, for the arm64 build of the
# program, and prints its path.   scripts/cross/arm64-sysroot.sh [DIR]
#
# qt6-base-dev:arm64 cannot be installed beside the native Qt (apt would upgrade native packages
# whose arm64 builds are at other versions), so the arm64 packages apt would install are fetched
# and unpacked into a folder of our own instead. The folder is named after the exact package
# versions, so repeated runs on one machine reuse it, and a Debian update makes a new one.
# Needs: dpkg's foreign architecture arm64 and its package lists (scripts/setup.sh cross).
set -euo pipefail

cache=${VELMORA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora}

# The arm64 packages an install of Qt's development files would bring, at exact versions.
packages=$(LC_ALL=C apt-get install -s -qq qt6-base-dev:arm64 \
  | sed -n 's/^Inst \([^ ]*:arm64\) \(\[[^]]*\] \)\?(\([^ ]*\) .*/\1=\3/p' | sort)
if [ -z "$packages" ]; then
  echo "arm64-sysroot: apt offers no arm64 packages; run: bash scripts/setup.sh cross" >&2
  exit 1
fi
key=$(printf '%s\n' "$packages" | sha256sum | cut -c1-16)
root=${1:-$cache/arm64-sysroot-$key}
if [ -f "$root/.velmora-sysroot" ] && [ "$(cat "$root/.velmora-sysroot")" = "$key" ]; then
  echo "$root"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-sysroot.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/debs" "$work/root"
# apt fetches as its own user, which must be able to write there.
chmod 755 "$work" "$work/debs"
echo "arm64-sysroot: fetching $(printf '%s\n' "$packages" | wc -l) packages" >&2
# shellcheck disable=SC2086
(cd "$work/debs" && apt-get download -qq $packages)
for deb in "$work"/debs/*.deb; do
  dpkg-deb -x "$deb" "$work/root"
done
rm -rf "$work/root/usr/share/doc" "$work/root/usr/share/man" "$work/root/usr/share/locale"

# One tree for /lib and /usr/lib, as on an installed system, so that every library and
# every link between them is found under one path.
for dir in lib lib64 bin sbin; do
  if [ -d "$work/root/$dir" ] && [ ! -L "$work/root/$dir" ]; then
    mkdir -p "$work/root/usr/$dir"
    cp -a "$work/root/$dir/." "$work/root/usr/$dir/"
    rm -rf "${work:?}/root/$dir"
    ln -s "usr/$dir" "$work/root/$dir"
  fi
done

# Absolute links (libfoo.so -> /lib/...) would point at the host's files: make them relative,
# so they stay inside the root.
find "$work/root" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  rel=$(realpath -m --relative-to="$(dirname "$link")" "$work/root$target")
  ln -sfn "$rel" "$link"
done

# Qt's build tools run on the build machine: the host's moc, uic, rcc and the rest stand in
# for the arm64 ones.
for dir in /usr/lib/qt6/libexec /usr/lib/qt6/bin; do
  [ -d "$dir" ] || continue
  mkdir -p "$work/root$dir"
  for tool in "$dir"/*; do
    ln -sfn "$tool" "$work/root$dir/$(basename "$tool")"
  done
done

echo "$key" > "$work/root/.velmora-sysroot"
mkdir -p "$(dirname "$root")"
rm -rf "$root"
mv "$work/root" "$root"
echo "arm64-sysroot: made $root ($(du -sh "$root" | cut -f1))" >&2
echo "$root"
