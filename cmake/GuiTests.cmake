# The tests of the program's windows: Qt Test programs on the offscreen platform, and driver
# scripts against the real program in a desktop session of their own.
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)

# What every offscreen test of ours runs with: a 640 x 480 screen, a private runtime folder,
# and under the sanitizers the list of leaks that belong to the toolkit and the font libraries.
set(VELMORA_GUI_RUNTIME_DIR ${PROJECT_BINARY_DIR}/gui-test-runtime)
file(MAKE_DIRECTORY ${VELMORA_GUI_RUNTIME_DIR})
file(CHMOD ${VELMORA_GUI_RUNTIME_DIR} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(_velmora_offscreen ${PROJECT_SOURCE_DIR}/tests/support/offscreen)
set(VELMORA_GUI_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${_velmora_offscreen}/screen-640x480.json"
  "XDG_RUNTIME_DIR=${VELMORA_GUI_RUNTIME_DIR}"
  "QT_ENABLE_HIGHDPI_SCALING=0"
  "LSAN_OPTIONS=suppressions=${_velmora_offscreen}/gui-leak-suppressions.txt:print_suppressions=0")

# velmora_add_gui_test(name [NO_TEST] SOURCES... [LIBRARIES...]): a Qt Test program, which
# finds the tests' shared helpers as "support/...", and unless NO_TEST (for a caller that runs
# it its own way) its test, labelled gui.
function(velmora_add_gui_test name)
  cmake_parse_arguments(ARG "NO_TEST" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} Qt6::Test Qt6::Widgets velmora_warnings)
  if(NOT ARG_NO_TEST)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS gui TIMEOUT 120
      ENVIRONMENT "${VELMORA_GUI_TEST_ENVIRONMENT}")
  endif()
endfunction()

# velmora_add_desktop_test(name DRIVER script LABEL label TIMEOUT seconds
#                          [SESSION options of run.sh...] [ARGS driver arguments...]
#                          [ENVIRONMENT VAR=value...]):
# the driver script against the velmora program in a desktop session of its own
# (tests/support/desktop/run.sh).
function(velmora_add_desktop_test name)
  cmake_parse_arguments(ARG "" "DRIVER;LABEL;TIMEOUT" "SESSION;ARGS;ENVIRONMENT" ${ARGN})
  add_test(NAME ${name}
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/desktop/run.sh ${ARG_SESSION}
            ${name} $<TARGET_FILE:velmora> ${ARG_DRIVER} ${ARG_ARGS})
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
  if(ARG_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()
