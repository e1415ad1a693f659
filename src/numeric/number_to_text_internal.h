// Private to numeric and its tests: the two ways number to text scales a value to its
// digits.
#pragma once

#include <cstdint>

#include "exact_rounding.h"
#include "numeric/extended.h"

namespace velmora::detail {

constexpr int kGeneratedDigits = 18;
constexpr std::uint64_t kScaledBound = 1000000000000000000ull;  // 10^18

// A magnitude scaled to an integer of 18 digits, 10^17 to below 10^18 (fewer only for values
// far outside the six-byte range), and the decimal exponent that goes with it: the first
// guess, corrected when the scaled value reached 10^18.
struct ScaledDigits {
  std::uint64_t Integer;
  int Exponent;
};

// First guess of the decimal exponent from the binary one: floor(e · log10 2) + 1, with
// 1233/4096 standing for log10 2. It is the true exponent or one less.
constexpr int FirstExponentGuess(const ExtendedFields& fields) {
  const int e = fields.BiasedExponent - kExtendedBias;
  return ((e * 1233) >> 12) + 1;
}

// The scaling, the rounding to an integer and the correction, in integer arithmetic, for
// the scalings six-byte values need: the same roundings as the extended operations, bit for
// bit. False where it does not apply. Inline: it is most of the common case.
inline bool ScaleExactly(const ExtendedFields& fields, ScaledDigits& out) {
  const int exponent = FirstExponentGuess(fields);
  const exact::Binary value{fields.Significand, fields.BiasedExponent - kExtendedBias - 63};
  exact::Binary s;
  std::uint64_t integer;
  if (!exact::Scale(value, kGeneratedDigits - exponent, s) || !exact::RoundToUInt64(s, integer)) return false;
  int corrected = exponent;
  if (integer >= kScaledBound) {
    if (!exact::RoundToUInt64(exact::RoundTenth(integer), integer)) return false;
    ++corrected;
  }
  if (integer >= kScaledBound) return false;
  out = {integer, corrected};
  return true;
}

// The same steps with the extended operations, for every other value. Every flag of them
// stays inside.
ScaledDigits ScaleByOperations(const ExtendedFields& fields);

}  // namespace velmora::detail
