# GoogleTest built inside this build from Debian's sources (package googletest), for targets
# that have no GoogleTest of their own installed (the cross builds). Gives the same targets
# as find_package(GTest): GTest::gtest and GTest::gtest_main.
if(NOT EXISTS ${VELMORA_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "VELMORA_GTEST_SOURCE_DIR=${VELMORA_GTEST_SOURCE_DIR} holds no GoogleTest sources "
                      "(Debian package googletest: bash scripts/setup.sh cross)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VELMORA_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
