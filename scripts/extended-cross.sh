#!/usr/bin/env bash
# Builds the extended arithmetic's table and replay tests for arm64 (run under qemu) and for
# Windows (mingw-w64, run under wine), both builds of the arithmetic each, and runs them:
#   scripts/extended-cross.sh [arm64] [windows]     (default both)
# GoogleTest is compiled from Debian's sources for each target, so nothing beyond the cross
# compilers, qemu-user-static and wine64 is needed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build/extended-cross"
mkdir -p "$out"
targets=${*:-arm64 windows}
gtest=/usr/src/googletest/googletest
sources=()
for f in add compare divide integer multiply square_root; do sources+=("$root/src/numeric/extended_$f.cpp"); done
sources+=("$root/tests/numeric/extended_cases.cpp" "$root/tests/numeric/extended_replay_test.cpp"
          "$root/tests/numeric/extended_arithmetic_test.cpp")
status=0
for target in $targets; do
  case $target in
    arm64) cxx=aarch64-linux-gnu-g++; suffix=; run=(qemu-aarch64-static) ;;
    windows) cxx=x86_64-w64-mingw32-g++-posix; suffix=.exe; run=(/usr/lib/wine/wine64) ;;
    *) echo "unknown target $target" >&2; exit 2 ;;
  esac
  lib="$out/gtest-$target.a"
  if [ ! -f "$lib" ]; then
    "$cxx" -O2 -std=c++20 -I"$gtest/include" -I"$gtest" -c "$gtest/src/gtest-all.cc" -o "$out/gtest-all-$target.o"
    "$cxx" -O2 -std=c++20 -I"$gtest/include" -c "$gtest/src/gtest_main.cc" -o "$out/gtest-main-$target.o"
    ar rcs "$lib" "$out/gtest-all-$target.o" "$out/gtest-main-$target.o"
  fi
  for variant in extended extended_portable; do
    defines=(-DVELMORA_X87_ANSWERS_FILE="\"$root/tests/data/x87_answers.txt\"")
    [ "$variant" = extended_portable ] && defines+=(-DVELMORA_EXTENDED_PORTABLE)
    program="$out/${variant}_tests_$target$suffix"
    "$cxx" -O2 -std=c++20 -Wall -Wextra -Wpedantic -Werror "${defines[@]}" -I"$root/src" -I"$root/tests/numeric" \
      -I"$gtest/include" "${sources[@]}" "$lib" -static -pthread -o "$program" 2> >(grep -v -e getaddrinfo -e 'in function' >&2)
    echo "== $variant on $target"
    WINEDEBUG=-all "${run[@]}" "$program" --gtest_brief=1 || status=1
  done
done
exit $status
