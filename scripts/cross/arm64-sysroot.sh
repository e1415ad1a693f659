#!/usr/bin/env bash
# Makes a private arm64 root holding the arm64 development files of Qt and libwayland-client, for
# the arm64 build of the program, and prints its path.   scripts/cross/arm64-sysroot.sh [DIR]
#
# qt6-base-dev:arm64 cannot be installed beside the native Qt (apt would upgrade native packages
# whose arm64 builds are at other versions), so the arm64 packages apt would install are fetched
# and unpacked into a folder of our own instead. The folder is named after the exact package
# versions, so repeated runs on one machine reuse it, and a Debian update makes a new one.
# Qt's build tools (moc, uic, rcc) are not in it: the build machine's own run, through
# QT_HOST_PATH (cmake/toolchains/aarch64-linux-gnu.cmake).
# Needs: dpkg's foreign architecture arm64 and its package lists (scripts/setup.sh cross).
set -euo pipefail

cache=${VELMORA_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora}

# Qt's development files, and libwayland-client's (the framework reads a Wayland output before
# the toolkit starts).
wanted="qt6-base-dev:arm64 libwayland-dev:arm64"

# Resolving the packages takes apt about ten seconds; while apt's arm64 package lists are the
# ones the last root was made from, and the same packages are wanted, that root is still the
# right one.
eval "$(apt-config shell lists Dir::State::lists/d)"
lists_key=$({ echo "$wanted"; stat -c '%n %s %Y' "${lists:-/var/lib/apt/lists}"/*binary-arm64_Packages* 2>/dev/null; } |
  sha256sum | cut -c1-16)
if [ -z "${1:-}" ] && [ -f "$cache/arm64-sysroot.lists" ]; then
  read -r known_lists known_root < "$cache/arm64-sysroot.lists" || true
  if [ "$known_lists" = "$lists_key" ] && [ -f "$known_root/.velmora-sysroot" ]; then
    echo "$known_root"
    exit 0
  fi
fi

# Every arm64 package those need, at exact versions: apt resolves them as on an empty system,
# so nothing installed here (of either architecture) leaves a gap.
# shellcheck disable=SC2086
packages=$(LC_ALL=C apt-get install -s -qq -o Dir::State::status=/dev/null $wanted \
  | sed -n 's/^Inst \([^ ]*:arm64\) (\([^ ]*\) .*/\1=\2/p' | sort)
if [ -z "$packages" ]; then
  echo "arm64-sysroot: apt offers no arm64 packages; run: bash scripts/setup.sh cross" >&2
  exit 1
fi
key=$(printf '%s\n' "$packages" | sha256sum | cut -c1-16)
root=${1:-$cache/arm64-sysroot-$key}
remember() { if [ -z "${1:-}" ]; then echo "$lists_key $root" > "$cache/arm64-sysroot.lists"; fi; }
if [ -f "$root/.velmora-sysroot" ] && [ "$(cat "$root/.velmora-sysroot")" = "$key" ]; then
  remember "$@"
  echo "$root"
  exit 0
fi

# Two builds on one machine may want the root at once: one makes it, the other waits for it.
mkdir -p "$cache"
exec 9>"$cache/arm64-sysroot.lock"
flock 9
if [ -f "$root/.velmora-sysroot" ] && [ "$(cat "$root/.velmora-sysroot")" = "$key" ]; then
  remember "$@"
  echo "$root"
  exit 0
fi

# The packages are fetched into a temporary folder apt's own user can write to; the root is
# made beside its final place, so that moving it there is a rename.
debs=$(mktemp -d "${TMPDIR:-/tmp}/velmora-arm64-debs.XXXXXX")
work=$(mktemp -d "$cache/.arm64-sysroot-making.XXXXXX")
trap 'rm -rf "$debs" "$work"' EXIT
chmod 755 "$debs"
mkdir -p "$work/root"
echo "arm64-sysroot: fetching $(printf '%s\n' "$packages" | wc -l) packages" >&2
# As root, apt would hand the fetching to its own user, who cannot read root's folders.
sandbox=()
if [ "$(id -u)" -eq 0 ]; then sandbox=(-o APT::Sandbox::User=root); fi
# shellcheck disable=SC2086
(cd "$debs" && apt-get download -qq -o Acquire::Retries=3 "${sandbox[@]}" $packages)
for deb in "$debs"/*.deb; do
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

echo "$key" > "$work/root/.velmora-sysroot"
mkdir -p "$(dirname "$root")"
rm -rf "$root"
mv "$work/root" "$root"
# Roots made for older package versions are of no more use.
if [ -z "${1:-}" ]; then
  find "$cache" -maxdepth 1 -name 'arm64-sysroot-*' ! -name "arm64-sysroot-$key" -exec rm -rf {} +
fi
remember "$@"
echo "arm64-sysroot: made $root ($(du -sh "$root" | cut -f1))" >&2
echo "$root"
