// Integer arithmetic that gives, bit for bit, the extended operations' results (64-bit
// significand, rounding to nearest, ties to even) for the steps of the text conversions on
// their common inputs, where no result can leave the normal range and no flag matters.
// Private to numeric.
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

// A non-zero integer, exact.
Binary FromInteger(std::uint64_t m);

// One digit step of the scan's mantissa, M ← round(round(M × 10) + digit), for an integer
// M ≥ 2^60 (the scan takes it here once M × 10 + digit no longer fits in 64 bits).
Binary AppendDigit(Binary m, unsigned digit);

// An integer below 2^64 as an extended value, exact.
ExtendedFields IntegerFields(std::uint64_t m, bool negative = false);
// A value of the normal extended range.
ExtendedFields BinaryFields(Binary value, bool negative = false);
inline Extended ToExtended(Binary value, bool negative = false) { return JoinExtended(BinaryFields(value, negative)); }

// The powers of ten as the power-of-ten scaling builds them, 10^0 to 10^56: exact up to
// 10^27, then carrying the roundings of the products by the tabled powers.
constexpr int kLargestTabledPower = 56;
Binary ScaledPowerOfTen(int k);

// value × 10^k as ScalePowerOfTen gives it for |k| ≤ 56: one rounded product (k > 0) or
// quotient (k < 0) by the power as the scaling builds it. False when |k| is larger.
bool Scale(Binary value, int k, Binary& scaled);

}  // namespace velmora::exact
