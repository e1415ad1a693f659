# What a cross build (cmake/toolchains) needs beyond its toolchain file.

# The arm64 program takes Qt from the private arm64 root; say where to get one rather than
# let Qt's own search fail.
if(VELMORA_BUILD_GUI AND CMAKE_SYSTEM_PROCESSOR STREQUAL aarch64 AND NOT VELMORA_ARM64_SYSROOT)
  message(FATAL_ERROR "The arm64 program needs Qt for arm64: set VELMORA_ARM64_SYSROOT to the root that "
                      "scripts/cross/arm64-sysroot.sh prints (bash scripts/cross/test.sh arm64 does it all), "
                      "or build without it: -DVELMORA_BUILD_GUI=OFF")
endif()

# Test programs run under the toolchain's emulator (qemu for arm64, wine64 for Windows).
# Listing a GoogleTest program's tests runs it once right after it is linked, with a few
# seconds' limit; wine's first start makes its prefix, which takes longer, so that is done
# here, before anything is built.
if(VELMORA_BUILD_TESTS)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "A cross build with tests needs CMAKE_CROSSCOMPILING_EMULATOR (the toolchain files set it)")
  endif()
  if(WIN32)
    execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} RESULT_VARIABLE _velmora_wine_result)
    if(NOT _velmora_wine_result EQUAL 0)
      message(FATAL_ERROR "Could not make the wine prefix with ${CMAKE_CROSSCOMPILING_EMULATOR} "
                          "(wine64: bash scripts/setup.sh cross)")
    endif()
  endif()
endif()
