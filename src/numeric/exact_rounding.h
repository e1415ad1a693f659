// Integer arithmetic that gives, bit for bit, what the x87 unit gives in 64-bit precision
// with rounding to nearest, ties to even, for the operations of the text conversions on
// their common inputs. It touches neither the control word nor the flags, which on the
// machines measured cost more than the conversion itself (a changed control word or a
// cleared flag stalls the unit for about 60 ns).
#pragma once

#include <cstdint>

#include "numeric/extended.h"

namespace velmora::exact {

// A positive value Significand × 2^Exponent with bit 63 of Significand set.
struct Binary {
  std::uint64_t Significand;
  int Exponent;
};

// round(a × b) and round(n ÷ d) to a 64-bit significand, ties to even; all arguments non-zero.
Binary RoundProduct(std::uint64_t a, std::uint64_t b);
Binary RoundQuotient(std::uint64_t n, std::uint64_t d);

// The value rounded to an integer, ties to even, when that integer is below 2^64.
bool RoundToInteger(Binary value, std::uint64_t& integer);

// An integer below 2^64 as an extended value, exact.
ExtendedFields IntegerFields(std::uint64_t m, bool negative = false);
inline Extended FromInteger(std::uint64_t m, bool negative = false) { return JoinExtended(IntegerFields(m, negative)); }

// A value of the normal extended range.
ExtendedFields BinaryFields(Binary value, bool negative = false);
inline Extended ToExtended(Binary value, bool negative = false) { return JoinExtended(BinaryFields(value, negative)); }

// The powers of ten as the scaling builds them, 10^0 to 10^56: exact up to 10^27, then
// carrying the roundings of the products by the tabled powers.
constexpr int kLargestTabledPower = 56;
Binary ScaledPowerOfTen(int k);

}  // namespace velmora::exact
