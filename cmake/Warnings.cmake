# Warnings are errors in our own code; third-party headers come in as system headers.
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)
