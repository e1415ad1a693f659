// fadd and fsub.
#include <utility>

#include "numeric/extended_internal.h"

namespace velmora::ext {
namespace {

using namespace detail;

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

// a + b where b's sign is given apart, so that subtraction flips only a number's sign and
// never a NaN's.
Extended AddUncommon(Extended a, Extended b, bool negativeB, FloatFlags& flags) {
  const Kind ka = Classify(a), kb = Classify(b);
  const bool negativeA = IsNegative(a);
  if (IsSpecial(ka) || IsSpecial(kb)) {
    if (ka == Kind::Unsupported || kb == Kind::Unsupported || IsNaN(ka) || IsNaN(kb))
      return PropagateNaN(a, ka, b, kb, flags);
    if (ka == Kind::Denormal || kb == Kind::Denormal) flags |= kFlagDenormal;
    if (ka == Kind::Infinity && kb == Kind::Infinity) {
      if (negativeA != negativeB) {
        flags |= kFlagInvalid;
        return kDefaultNaN;
      }
      return Infinity(negativeA);
    }
    return ka == Kind::Infinity ? Infinity(negativeA) : Infinity(negativeB);
  }
  if (ka == Kind::Denormal || kb == Kind::Denormal) flags |= kFlagDenormal;
  if (kb == Kind::Zero) {
    // Rounding to nearest: +0 + -0 is +0.
    if (ka == Kind::Zero) return Zero(negativeA && negativeB);
    const Unpacked x = Normalize(a);
    return RoundPack(negativeA, x.Exponent, x.Significand, 0, flags);
  }
  if (ka == Kind::Zero) {
    const Unpacked y = Normalize(b);
    return RoundPack(negativeB, y.Exponent, y.Significand, 0, flags);
  }
  const Unpacked x = Normalize(a), y = Normalize(b);
  return AddMagnitudes(x, negativeA, y, negativeB, flags);
}

inline Extended AddSigned(Extended a, Extended b, bool negativeB, FloatFlags& flags) {
  if (!BothNormal(a, b)) [[unlikely]] return AddUncommon(a, b, negativeB, flags);
  return AddMagnitudes({ExponentOf(a), a.Significand}, IsNegative(a), {ExponentOf(b), b.Significand}, negativeB, flags);
}

}  // namespace

Extended Add(Extended a, Extended b, FloatFlags& flags) { return AddSigned(a, b, IsNegative(b), flags); }

Extended Subtract(Extended a, Extended b, FloatFlags& flags) { return AddSigned(a, b, !IsNegative(b), flags); }

}  // namespace velmora::ext
