# Shared by the packaging checks: failing with a reason, scratch folders, and the exact list of
# files an installation of Velmora holds.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need_tool() {
  command -v "$1" >/dev/null || fail "$1 is missing (Debian package $2; bash scripts/setup.sh test installs it)"
}

# A scratch folder under the build tree, removed when the check ends however it ends.
make_scratch() {
  scratch=$(mktemp -d "$1/packaging-check.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
}

# Every file under PREFIX (relative to it) that an installation of Velmora puts there, sorted.
#   expected_files APP_ID SIZE...
expected_files() {
  local app_id=$1 size
  shift
  {
    echo bin/velmora
    echo bin/velmora-solve
    echo share/man/man1/velmora.1.gz
    echo share/man/man1/velmora-solve.1.gz
    echo share/doc/velmora/changelog.gz
    echo share/doc/velmora/copyright
    echo "share/applications/$app_id.desktop"
    echo "share/metainfo/$app_id.metainfo.xml"
    echo "share/icons/hicolor/scalable/apps/$app_id.svg"
    for size in "$@"; do
      echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
  } | LC_ALL=C sort
}

# The files under a folder, relative to it, sorted.
files_under() {
  (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort
}

# Checks that an installed tree under PREFIX holds exactly Velmora's files, each of the right
# kind, and that its desktop entry and metainfo validate as installed.
#   check_tree PREFIX APP_ID SIZE...
check_tree() {
  local prefix=$1 app_id=$2 size png
  shift 2
  local expected actual
  expected=$(expected_files "$app_id" "$@")
  actual=$(files_under "$prefix")
  if [ "$expected" != "$actual" ]; then
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    fail "the files under $prefix are not Velmora's (< expected, > found)"
  fi

  local program
  for program in velmora velmora-solve; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
    file -b "$prefix/bin/$program" | grep -q '^ELF 64-bit LSB pie executable' \
      || file -b "$prefix/bin/$program" | grep -q '^ELF 64-bit LSB executable' \
      || fail "bin/$program is not an executable: $(file -b "$prefix/bin/$program")"
  done
  check_programs "$prefix"

  for size in "$@"; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    file -b "$png" | grep -q "^PNG image data, $size x $size," \
      || fail "$png is not a $size x $size PNG: $(file -b "$png")"
  done
  file -b "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" | grep -q 'SVG' \
    || fail "the scalable icon is not an SVG drawing"

  desktop-file-validate "$prefix/share/applications/$app_id.desktop" >"$scratch/desktop.log" 2>&1 \
    || { cat "$scratch/desktop.log" >&2; fail "the installed desktop entry does not validate"; }
  [ ! -s "$scratch/desktop.log" ] || { cat "$scratch/desktop.log" >&2; fail "desktop-file-validate has remarks"; }

  # The whole tree at once: metainfo, the desktop entry it launches and the icon it names.
  appstreamcli validate-tree --no-net --strict "$prefix/.." >"$scratch/tree.log" 2>&1 \
    || { cat "$scratch/tree.log" >&2; fail "appstreamcli validate-tree rejects the installed tree"; }
}

# Both programs as installed: velmora-solve solves, velmora answers --version without a
# display, both name the same version, and both manual pages are compressed pages that man can
# format without a warning, whose NAME line indexes them and whose version is the programs'.
#   check_programs PREFIX
check_programs() {
  local prefix=$1 version
  [ "$(printf '1\t-3\t2\n' | "$prefix/bin/velmora-solve")" = "$(printf '2\t1')" ] \
    || fail "the installed velmora-solve does not solve 1, -3, 2"
  version=$("$prefix/bin/velmora-solve" --version | sed -n '1s/^velmora-solve (Velmora) //p')
  [ -n "$version" ] || fail "velmora-solve --version does not name its version"
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/velmora" --version </dev/null | head -n 1)" \
    = "velmora (Velmora) $version" ] || fail "velmora --version does not name velmora-solve's version, $version"
  check_manual_page "$prefix/share/man/man1/velmora-solve.1.gz" velmora-solve "$version"
  check_manual_page "$prefix/share/man/man1/velmora.1.gz" velmora "$version"
}

#   check_manual_page PAGE.gz NAME VERSION
check_manual_page() {
  local page=$1 name=$2 version=$3 title
  gzip -t "$page" 2>/dev/null || fail "the manual page $name.1.gz is not gzip data"
  zcat "$page" | groff -man -ww -z 2>"$scratch/man.log" && [ ! -s "$scratch/man.log" ] \
    || { cat "$scratch/man.log" >&2; fail "groff has warnings for the manual page $name.1"; }
  # man's own run over the page, as a user's `man` would format it.
  MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/man.log" >/dev/null && [ ! -s "$scratch/man.log" ] \
    || { cat "$scratch/man.log" >&2; fail "man has warnings for the manual page $name.1"; }
  lexgrog "$page" | grep -q "$name - " || fail "the NAME section of $name.1 does not index it"
  title=$(tr '[:lower:]' '[:upper:]' <<<"$name")
  zcat "$page" | grep -q "^\.TH $title 1 .*\"Velmora $version\"" \
    || fail "the manual page is not that of $name $version"
}
