// Private to numeric and its tests.
#pragma once

#include "numeric/number_to_text.h"

namespace velmora::detail {

// The digit method carried out wholly with the extended operations, step by step: the
// reference that the integer arithmetic used for six-byte values is checked against.
DecimalForm MakeDecimalFormByOperations(Extended value);

}  // namespace velmora::detail
