// Integer arithmetic that gives, bit for bit, the extended operations' results (64-bit
// significand, rounding to nearest, ties to even) for the steps of the text conversions on
// their common inputs, where no result can leave the normal range and no flag matters.
// Private to numeric; inline, since the conversions spend most of their time here.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "numeric/extended.h"
#include "scaled_powers_of_ten.h"
#include "wide_integer.h"

namespace velmora::exact {

namespace detail {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// The significand rounded up by one unit, renormalised when it carries out.
constexpr Binary Increment(Binary value) {
  if (++value.Significand == 0) return {kTopBit, value.Exponent + 1};
  return value;
}

// A 128-bit value with a non-zero high word, rounded to its top 64 bits, ties to even; the
// low word's unit is 2^unit.
inline Binary RoundWide(wide::Wide p, int unit) {
  const int shift = std::countl_zero(p.High);
  const wide::Wide normal = wide::ShiftLeft(p, shift);
  const Binary r{normal.High, unit + 64 - shift};
  const std::uint64_t rest = normal.Low;
  return rest > kTopBit || (rest == kTopBit && (r.Significand & 1)) ? Increment(r) : r;
}

// The tabled powers as divisors, each with its reciprocal.
inline constexpr auto kPowerDivisors = [] {
  std::array<wide::Divisor, kLargestTabledPower + 1> divisors{};
  for (std::size_t k = 0; k < divisors.size(); ++k) divisors[k] = wide::MakeDivisor(kScaledPowers[k].Significand);
  return divisors;
}();

}  // namespace detail

// A non-zero integer, exact.
constexpr Binary FromInteger(std::uint64_t m) {
  const int shift = std::countl_zero(m);
  return {m << shift, -shift};
}

// round(a × b) to a 64-bit significand, ties to even; both non-zero.
inline Binary RoundProduct(std::uint64_t a, std::uint64_t b) {
  const wide::Wide p = wide::Multiply(a, b);
  return p.High == 0 ? FromInteger(p.Low) : detail::RoundWide(p, 0);
}

// round(n ÷ d), ties to even, for a non-zero n and a divisor with its top bit set.
inline Binary RoundQuotient(std::uint64_t n, const wide::Divisor& d) {
  // The dividend is n's significand scaled so that the quotient lands in [2^63, 2^64): by
  // 2^63 when it is at least the divisor, otherwise by 2^64.
  const int length = 64 - std::countl_zero(n);
  const std::uint64_t normal = n << (64 - length);
  const bool large = normal >= d.Value;
  const wide::Wide dividend = large ? wide::Wide{normal >> 1, normal << 63} : wide::Wide{normal, 0};
  const wide::QuotientRemainder q = wide::Divide(dividend, d);
  const Binary r{q.Quotient, length - 64 - (large ? 63 : 64)};
  const std::uint64_t other = d.Value - q.Remainder;  // the remainder against half of d, without overflow
  return q.Remainder > other || (q.Remainder == other && (r.Significand & 1)) ? detail::Increment(r) : r;
}

// round(n ÷ d), ties to even; both non-zero.
inline Binary RoundQuotient(std::uint64_t n, std::uint64_t d) {
  const int shift = std::countl_zero(d);
  Binary r = RoundQuotient(n, wide::MakeDivisor(d << shift));
  r.Exponent += shift;
  return r;
}

// round(n ÷ 10), ties to even, for a non-zero n.
inline Binary RoundTenth(std::uint64_t n) {
  constexpr wide::Divisor kTen = wide::MakeDivisor(std::uint64_t{10} << 60);
  Binary r = RoundQuotient(n, kTen);
  r.Exponent += 60;
  return r;
}

// The value rounded to an integer, ties to even, when that integer is below 2^64.
constexpr bool RoundToUInt64(Binary value, std::uint64_t& integer) {
  if (value.Exponent > 0) return false;
  if (value.Exponent == 0) {
    integer = value.Significand;
    return true;
  }
  if (value.Exponent < -64) {
    integer = 0;  // below one half
    return true;
  }
  const int drop = -value.Exponent;
  const std::uint64_t whole = drop == 64 ? 0 : value.Significand >> drop;
  const std::uint64_t fraction = drop == 64 ? value.Significand : value.Significand & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  integer = whole;
  if (fraction > half || (fraction == half && (whole & 1))) {
    if (++integer == 0) return false;
  }
  return true;
}

// One digit step of the scan's mantissa, M ← round(round(M × 10) + digit), for an integer
// M ≥ 2^60 (the scan takes it here once M × 10 + digit no longer fits in 64 bits).
inline Binary AppendDigit(Binary m, unsigned digit) {
  // M × 10 of a normalised M has 67 or 68 bits; rounded to 64, its unit 2^Exponent is at
  // least 2^0 for every M ≥ 2^60.
  const Binary r = detail::RoundWide(wide::Multiply(m.Significand, 10), m.Exponent);
  if (digit == 0 || r.Exponent >= 5) return r;  // from a unit of 2^5 on, a digit is below half of it
  wide::Wide sum = wide::ShiftLeft({0, r.Significand}, r.Exponent);
  sum.Low += digit;
  if (sum.Low < digit) ++sum.High;
  return sum.High == 0 ? FromInteger(sum.Low) : detail::RoundWide(sum, 0);
}

// A value of the normal extended range.
constexpr ExtendedFields BinaryFields(Binary value, bool negative = false) {
  return {negative, static_cast<std::uint16_t>(kExtendedBias + 63 + value.Exponent), value.Significand};
}
constexpr Extended ToExtended(Binary value, bool negative = false) { return JoinExtended(BinaryFields(value, negative)); }

// The power 10^k (0 ≤ k ≤ 56) as the power-of-ten scaling builds it.
constexpr Binary ScaledPowerOfTen(int k) { return kScaledPowers[static_cast<std::size_t>(k)]; }

// value × 10^k as ScalePowerOfTen gives it for |k| ≤ 56: one rounded product (k > 0) or
// quotient (k < 0) by the power as the scaling builds it. False when |k| is larger.
inline bool Scale(Binary value, int k, Binary& scaled) {
  if (k == 0) {
    scaled = value;
    return true;
  }
  const int n = k < 0 ? -k : k;
  if (n > kLargestTabledPower) return false;
  const Binary power = kScaledPowers[static_cast<std::size_t>(n)];
  if (k > 0) {
    scaled = RoundProduct(value.Significand, power.Significand);
    scaled.Exponent += value.Exponent + power.Exponent;
  } else {
    scaled = RoundQuotient(value.Significand, detail::kPowerDivisors[static_cast<std::size_t>(n)]);
    scaled.Exponent += value.Exponent - power.Exponent;
  }
  return true;
}

}  // namespace velmora::exact
