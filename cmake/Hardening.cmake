# The hardening Debian builds its packages with (what `dpkg-buildflags` gives with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all): a stack protector, _FORTIFY_SOURCE, format strings
# checked, position-independent executables, RELRO and immediate binding. Every native Linux
# build has it, so the programs the tests run are the ones the package ships.
#
# It stays off where it does not belong: a cross build (mingw has no libssp by default and its
# linker no -z options; the arm64 run under qemu gains nothing), and the sanitizer and fuzzing
# builds, whose run-time replaces the checked string functions and does its own stack checks.
include(CheckPIESupported)

set(_velmora_hardening_default OFF)
if(CMAKE_SYSTEM_NAME STREQUAL Linux AND NOT CMAKE_CROSSCOMPILING AND NOT VELMORA_SANITIZE AND NOT VELMORA_BUILD_FUZZ)
  set(_velmora_hardening_default ON)
endif()
option(VELMORA_HARDENING "Build with Debian's hardening flags (stack protector, _FORTIFY_SOURCE, PIE, RELRO, BIND_NOW)"
       ${_velmora_hardening_default})

if(VELMORA_HARDENING)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # _FORTIFY_SOURCE needs the optimizer; an unoptimized build would only warn that it is off.
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
