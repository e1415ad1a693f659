#!/usr/bin/env bash
# The Debian package as Debian's own tools judge it, made under umask 000 so that no mode of it
# comes from the builder's umask: lintian finds no error and no warning, no file or folder is
# group- or world-writable, the changelog's newest entry is the package's version, and
# hardening-check finds the programs built with Debian's hardening.
#   check_debian_rules.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"
build=$1
need_tool "${CPACK:-cpack}" cmake
need_tool dpkg-deb dpkg
need_tool lintian lintian
need_tool hardening-check devscripts
need_tool dpkg-parsechangelog dpkg-dev

make_scratch "$build"
(umask 000 && "${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out") \
  >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; fail "cpack could not make the package"; }
deb=$(echo "$scratch"/out/*.deb)
[ -f "$deb" ] || fail "cpack made no package"

# Modes as the package records them: folders and programs 0755, every other file 0644.
writable=$(dpkg-deb --contents "$deb" | awk 'substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w" { print $1, $6 }')
[ -z "$writable" ] || { echo "$writable" >&2; fail "the package has group- or world-writable entries"; }
odd=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--)$/ { print $1, $6 }')
[ -z "$odd" ] || { echo "$odd" >&2; fail "the package has entries with modes other than 0755 and 0644"; }

# lintian's errors and warnings fail; its informational tags are printed for the record.
lintian --fail-on error,warning --info "$deb" >"$scratch/lintian.log" 2>&1 \
  || { cat "$scratch/lintian.log" >&2; fail "lintian finds errors or warnings in $(basename "$deb")"; }
grep -E '^[EW]: ' "$scratch/lintian.log" && fail "lintian reports errors or warnings"

dpkg-deb --extract "$deb" "$scratch/root"
# The changelog's newest entry is this version, so a new version cannot ship without one.
zcat "$scratch/root/usr/share/doc/velmora/changelog.gz" >"$scratch/changelog"
newest=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
[ "$newest" = "$(dpkg-deb --field "$deb" Version)" ] \
  || fail "the changelog's newest entry is $newest, the package is $(dpkg-deb --field "$deb" Version)"
for program in velmora velmora-solve; do
  binary=$scratch/root/usr/bin/$program
  # Control-flow protection is not among Debian 12's hardening flags, and its start files
  # (Scrt1.o) carry no IBT/SHSTK mark, so no program linked there can show it.
  skip=(--nocfprotection)
  # A program whose every call of a checked function has a size the compiler cannot know has
  # nothing for hardening-check to see, though it is built with _FORTIFY_SOURCE: the compile
  # commands show the flag instead.
  report=$(hardening-check "$binary" || true)
  if grep -q 'Fortify Source functions: no, only unprotected functions found' <<<"$report"; then
    skip+=(--nofortify)
  fi
  hardening-check "${skip[@]}" "$binary" >"$scratch/hardening.log" 2>&1 \
    || { cat "$scratch/hardening.log" >&2; fail "hardening-check finds $program without Debian's hardening"; }
done
missing=$(python3 - "$build/compile_commands.json" <<'PY'
import json, sys
for entry in json.load(open(sys.argv[1])):
    if "/src/" in entry["file"] and not all(flag in entry["command"] for flag in
            ("-D_FORTIFY_SOURCE=2", "-fstack-protector-strong", "-Werror=format-security")):
        print(entry["file"])
PY
)
[ -z "$missing" ] || { echo "$missing" >&2; fail "sources of the programs built without the hardening flags"; }
echo "package $(basename "$deb"): lintian clean, modes 0755/0644 under umask 000, hardened"
