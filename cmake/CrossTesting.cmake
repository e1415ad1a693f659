# Test programs of a cross build run under the toolchain's emulator (qemu for arm64, wine64
# for Windows). Listing a GoogleTest program's tests runs it once right after it is linked,
# with a few seconds' limit; wine's first start makes its prefix, which takes longer, so that
# is done here, before anything is built.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "A cross build with tests needs CMAKE_CROSSCOMPILING_EMULATOR (the toolchain files set it)")
endif()
if(WIN32)
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} RESULT_VARIABLE _velmora_wine_result)
  if(NOT _velmora_wine_result EQUAL 0)
    message(FATAL_ERROR "Could not make the wine prefix with ${CMAKE_CROSSCOMPILING_EMULATOR} (wine64: bash scripts/setup.sh cross)")
  endif()
endif()
