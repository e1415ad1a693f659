// fild, frndint and fistp.
#include <limits>

#include "numeric/extended_arithmetic.h"
#include "extended_internal.h"

namespace velmora::ext {

using namespace detail;

namespace {

Extended FromMagnitude(bool negative, std::uint64_t magnitude) {
  if (magnitude == 0) return {};
  const int shift = std::countl_zero(magnitude);
  return {magnitude << shift, static_cast<std::uint16_t>(SignOf(negative) | (kExtendedBias + 63 - shift))};
}

}  // namespace

Extended FromInt64(std::int64_t value) {
  const bool negative = value < 0;
  return FromMagnitude(negative, negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
}

Extended FromUint64(std::uint64_t value) { return FromMagnitude(false, value); }

namespace {

// |x| rounded to an integer, nearest, ties to even, normalised again (significand 0 for a
// result of 0); for a finite non-zero x. Sets the precision flag when something was cut.
struct RoundedMagnitude {
  std::uint64_t Significand;  // integer bit set, fraction bits zero
  int Exponent;               // one up when rounding carried to the next power of two
};

RoundedMagnitude RoundMagnitude(Unpacked x, FloatFlags& flags) {
  const int fractionBits = kExtendedBias + 63 - x.Exponent;
  if (fractionBits <= 0) return {x.Significand, x.Exponent};
  if (fractionBits > 64) {
    // Below one half.
    flags |= kFlagPrecision;
    return {0, 0};
  }
  std::uint64_t integer, rest;
  if (fractionBits == 64) {
    integer = 0;
    rest = x.Significand;
  } else {
    integer = x.Significand >> fractionBits;
    rest = x.Significand << (64 - fractionBits);
  }
  if (rest != 0) flags |= kFlagPrecision;
  integer += (rest > kHalf) | ((rest == kHalf) & integer);
  if (integer == 0) return {0, 0};
  // Put the integer back in place; a carry to the next power of two moves the exponent.
  const int shift = std::countl_zero(integer);
  return {integer << shift, kExtendedBias + 63 - shift};
}

}  // namespace

Extended RoundToInteger(Extended a, FloatFlags& flags) {
  const Kind kind = Classify(a);
  if (IsSpecial(kind)) [[unlikely]] {
    if (kind == Kind::Infinity) return a;
    return PropagateNaN(a, kind, a, kind, flags);
  }
  if (kind == Kind::Zero) return a;
  if (kind == Kind::Denormal) flags |= kFlagDenormal;
  const RoundedMagnitude r = RoundMagnitude(Normalize(a), flags);
  if (r.Significand == 0) return Zero(IsNegative(a));
  return {r.Significand, static_cast<std::uint16_t>(SignOf(IsNegative(a)) | r.Exponent)};
}

std::int64_t ToInt64(Extended a, FloatFlags& flags) {
  constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
  const Kind kind = Classify(a);
  if (IsSpecial(kind)) {
    flags |= kFlagInvalid;
    return kIndefinite;
  }
  if (kind == Kind::Zero) return 0;
  const bool negative = IsNegative(a);
  FloatFlags local = 0;
  const RoundedMagnitude r = RoundMagnitude(Normalize(a), local);
  if (r.Significand == 0) {
    flags |= local;
    return 0;
  }
  const int fractionBits = kExtendedBias + 63 - r.Exponent;
  if (fractionBits < 0) {
    flags |= kFlagInvalid;
    return kIndefinite;
  }
  const std::uint64_t magnitude = r.Significand >> fractionBits;
  if (magnitude > (negative ? kIntegerBit : kIntegerBit - 1)) {
    flags |= kFlagInvalid;
    return kIndefinite;
  }
  flags |= local;
  return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

}  // namespace velmora::ext
