# Every digit Velmora shows comes from x87 80-bit extended arithmetic. A build on a
# machine where long double is anything else would compute different digits, so it
# stops here instead.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64, \"\");
#if !defined(__x86_64__) && !defined(__i386__)
#error not x86
#endif
int main() { return 0; }" VELMORA_HAS_X87_EXTENDED)
if(NOT VELMORA_HAS_X87_EXTENDED)
  message(FATAL_ERROR
    "Velmora needs an x86 compiler whose long double is the x87 80-bit extended type "
    "(LDBL_MANT_DIG == 64); this compiler's is not.")
endif()
