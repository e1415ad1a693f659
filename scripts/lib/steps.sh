# The configure and build steps of scripts/run.sh and scripts/test.sh: one line says what is
# about to happen, and the tools' own output is kept in the build folder, shown only when a
# step fails. On a terminal Ninja's one-line progress stays visible.

# step_configure PRESET [CMAKE_ARGUMENT...]
step_configure() {
  local preset=$1 log
  shift
  log=$(mktemp "${TMPDIR:-/tmp}/velmora-configure.XXXXXX")
  echo "Configuring build/$preset"
  if ! cmake --preset "$preset" --log-level=WARNING "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Configuring build/$preset failed" >&2
    return 1
  fi
  # A warning of the configure step is the developer's to see, even when it succeeds.
  grep -q 'CMake Warning' "$log" && cat "$log" >&2
  rm -f "$log"
  return 0
}

# step_build PRESET
step_build() {
  local preset=$1 log=build/$1/build.log
  echo "Building build/$preset"
  if [ -t 1 ]; then
    cmake --build --preset "$preset"
    return
  fi
  if ! cmake --build --preset "$preset" >"$log" 2>&1; then
    # Ninja's progress lines push the error out of sight; what is left is what failed.
    grep -v '^\[[0-9]*/[0-9]*\] ' "$log" >&2
    echo "Building build/$preset failed (the whole output: $log)" >&2
    return 1
  fi
}
