# Windows x86-64 with Debian's mingw-w64 (the -posix compilers, for std::thread and friends);
# everything linked statically, so a program runs without the compiler's DLLs. Test programs
# run under wine64 in a wine prefix of the build's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

cmake_path(SET _velmora_wine_run NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../../scripts/cross/wine-run.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_velmora_wine_run} ${CMAKE_BINARY_DIR}/wine-prefix)
