// The six-byte conversions on the bit fields of an extended value, for the conversions
// that have the fields already. Private to numeric.
#pragma once

#include "numeric/extended.h"
#include "numeric/six_byte_real.h"

namespace velmora::detail {

ExtendedFields SixByteToFields(SixByteReal value);
SixByteReal FieldsToSixByte(ExtendedFields fields);

}  // namespace velmora::detail
