# arm64 Linux with Debian's cross compiler (g++-aarch64-linux-gnu); test programs run under
# qemu-aarch64-static, as binfmt_misc may not be there to start them directly.
#
# VELMORA_ARM64_SYSROOT (cache or environment) names the arm64 root that
# scripts/cross/arm64-sysroot.sh makes, which holds Qt for arm64; without it only the layers
# without Qt can be built (VELMORA_BUILD_GUI=OFF).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT VELMORA_ARM64_SYSROOT AND DEFINED ENV{VELMORA_ARM64_SYSROOT})
  set(VELMORA_ARM64_SYSROOT "$ENV{VELMORA_ARM64_SYSROOT}")
endif()
set(VELMORA_ARM64_SYSROOT "${VELMORA_ARM64_SYSROOT}" CACHE PATH "arm64 root holding Qt (scripts/cross/arm64-sysroot.sh)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMORA_ARM64_SYSROOT)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(_velmora_arm64_runtime_root /usr/aarch64-linux-gnu)
if(VELMORA_ARM64_SYSROOT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VELMORA_ARM64_SYSROOT})
  # The root's libraries find one another at link time; the compiler's own C and C++
  # libraries stay those of the cross toolchain.
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
    " -Wl,-rpath-link,${VELMORA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS_INIT
    " -Wl,-rpath-link,${VELMORA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
  # Qt's build tools (moc, uic, rcc) and their CMake files are the build machine's.
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
  set(_velmora_arm64_runtime_root ${VELMORA_ARM64_SYSROOT})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu looks up the program's loader and libraries under the root first, and Qt its plugins.
find_program(VELMORA_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMORA_QEMU_AARCH64} -L ${_velmora_arm64_runtime_root})
if(VELMORA_ARM64_SYSROOT)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR
    -E QT_PLUGIN_PATH=${VELMORA_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/qt6/plugins)
endif()
