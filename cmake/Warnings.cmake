# Our own code is built with the warnings on, and with VELMORA_WERROR (on in every preset, so
# in CI) they are errors; a packager's plain configure leaves them warnings, so that a newer
# compiler's new warning does not stop a build. Third-party headers come in as system headers.
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${VELMORA_WERROR}>:-Werror>)
