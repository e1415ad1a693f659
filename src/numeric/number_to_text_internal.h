// Private to numeric and its tests: the two ways number to text scales a value to its
// digits.
#pragma once

#include <cstdint>

#include "numeric/extended.h"

namespace velmora::detail {

// A magnitude scaled to an integer of 18 digits, 10^17 to below 10^18 (fewer only for values
// far outside the six-byte range), and the decimal exponent that goes with it: the first
// guess, corrected when the scaled value reached 10^18.
struct ScaledDigits {
  std::uint64_t Integer;
  int Exponent;
};

// The scaling, the rounding to an integer and the correction, in integer arithmetic, for
// the scalings six-byte values need: the same roundings as the extended operations, bit for
// bit. False where it does not apply.
bool ScaleExactly(const ExtendedFields& fields, ScaledDigits& out);

// The same steps with the extended operations, for every other value. Every flag of them
// stays inside.
ScaledDigits ScaleByOperations(const ExtendedFields& fields);

}  // namespace velmora::detail
