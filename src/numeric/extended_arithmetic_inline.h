// The operations the conversions' inner loops are made of, with their common case, both
// operands normal, done at the call; zeros, denormals, infinities and NaNs go out of line.
// Private to numeric: ext::Add, Subtract, Multiply and Divide are these, compiled once out of
// line for the layers above; inside numeric the conversions call them here, at the call.
#pragma once

#include <utility>

#include "extended_internal.h"

namespace velmora::ext {
namespace detail {

Extended AddUncommon(Extended a, Extended b, bool negativeB, FloatFlags& flags);
Extended MultiplyUncommon(Extended a, Extended b, FloatFlags& flags);
Extended DivideUncommon(Extended a, Extended b, FloatFlags& flags);

// (high:low) shifted right by count, every bit shifted out kept as bit 0.
inline Wide ShiftRightJam(std::uint64_t high, std::uint64_t low, unsigned count) {
  if (count == 0) return {high, low};
  if (count < 64) return {high >> count, (high << (64 - count)) | (low >> count) | ((low << (64 - count)) != 0)};
  if (count == 64) return {0, high | (low != 0)};
  if (count < 128) return {0, (high >> (count - 64)) | (((high << (128 - count)) | low) != 0)};
  return {0, (high | low) != 0};
}

// x + y for finite non-zero operands with their integer bits set.
inline Extended AddMagnitudes(Unpacked x, bool negativeA, Unpacked y, bool negativeB, FloatFlags& flags) {
  bool negative = negativeA;
  // x becomes the operand of larger magnitude.
  if (y.Exponent > x.Exponent || (y.Exponent == x.Exponent && y.Significand > x.Significand)) {
    std::swap(x, y);
    negative = negativeB;
  }
  const Wide small = ShiftRightJam(y.Significand, 0, static_cast<unsigned>(x.Exponent - y.Exponent));
  int exponent = x.Exponent;
  if (negativeA == negativeB) {
    std::uint64_t high = x.Significand + small.High;
    std::uint64_t low = small.Low;
    if (high < x.Significand) {
      // Carried into a 65th bit.
      low = (high << 63) | (low >> 1) | (low & 1);
      high = (high >> 1) | kIntegerBit;
      ++exponent;
    }
    return RoundPack(negative, exponent, high, low, flags);
  }
  std::uint64_t low = 0 - small.Low;
  std::uint64_t high = x.Significand - small.High - (small.Low != 0);
  if (high == 0 && low == 0) return Zero(false);
  const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
  if (shift >= 64) {
    high = low << (shift - 64);
    low = 0;
  } else if (shift > 0) {
    high = (high << shift) | (low >> (64 - shift));
    low <<= shift;
  }
  return RoundPack(negative, exponent - shift, high, low, flags);
}

// x ÷ y for significands with their integer bits set, rounded into place.
inline Extended DivideSignificands(bool negative, int exponent, std::uint64_t x, std::uint64_t y, FloatFlags& flags) {
  // The quotient is in (1/2, 2); a dividend at least the divisor is halved first so that it
  // fits 64 bits with its integer bit set.
  const unsigned halve = x >= y;
  const std::uint64_t high = x >> halve;
  const std::uint64_t low = halve ? x << 63 : 0;
  const QuotientRemainder q = Divide128By64(high, low, y);
  // What is left, as the rounding bit (twice the remainder against the divisor) and a
  // sticky bit below it.
  const std::uint64_t r = q.Remainder;
  const bool atLeastHalf = (r >> 63) != 0 || (r << 1) >= y;
  const bool exactHalf = (r >> 63) == 0 && (r << 1) == y;
  const std::uint64_t extra = (atLeastHalf ? kHalf : 0) | static_cast<std::uint64_t>(r != 0 && !exactHalf);
  return RoundPack(negative, exponent - 1 + static_cast<int>(halve), q.Quotient, extra, flags);
}

// a + b where b's sign is given apart, so that subtraction flips only a number's sign and
// never a NaN's.
inline Extended AddSigned(Extended a, Extended b, bool negativeB, FloatFlags& flags) {
  if (!BothNormal(a, b)) [[unlikely]] return AddUncommon(a, b, negativeB, flags);
  return AddMagnitudes({ExponentOf(a), a.Significand}, IsNegative(a), {ExponentOf(b), b.Significand}, negativeB, flags);
}

}  // namespace detail

namespace inlined {

inline Extended Add(Extended a, Extended b, FloatFlags& flags) {
  return detail::AddSigned(a, b, detail::IsNegative(b), flags);
}

inline Extended Subtract(Extended a, Extended b, FloatFlags& flags) {
  return detail::AddSigned(a, b, !detail::IsNegative(b), flags);
}

inline Extended Multiply(Extended a, Extended b, FloatFlags& flags) {
  if (!detail::BothNormal(a, b)) [[unlikely]] return detail::MultiplyUncommon(a, b, flags);
  const detail::Wide product = detail::Multiply64To128(a.Significand, b.Significand);
  // The product of two significands in [1, 2) is in [1, 4): normalised by at most one place.
  const unsigned low = static_cast<unsigned>(product.High >> 63) ^ 1;
  const std::uint64_t high = (product.High << low) | ((product.Low >> 63) & low);
  const int exponent = detail::ExponentOf(a) + detail::ExponentOf(b) - kExtendedBias + 1 - static_cast<int>(low);
  return detail::RoundPack(detail::IsNegative(a) != detail::IsNegative(b), exponent, high, product.Low << low, flags);
}

inline Extended Divide(Extended a, Extended b, FloatFlags& flags) {
  if (!detail::BothNormal(a, b)) [[unlikely]] return detail::DivideUncommon(a, b, flags);
  return detail::DivideSignificands(detail::IsNegative(a) != detail::IsNegative(b), detail::ExponentOf(a) - detail::ExponentOf(b) + kExtendedBias,
                            a.Significand, b.Significand, flags);
}

}  // namespace inlined

}  // namespace velmora::ext
