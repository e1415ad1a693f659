// fdiv.
#include "numeric/extended_internal.h"

namespace velmora::ext {
namespace {

using namespace detail;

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

Extended DivideUncommon(Extended a, Extended b, FloatFlags& flags) {
  const Kind ka = Classify(a), kb = Classify(b);
  const bool negative = IsNegative(a) != IsNegative(b);
  if (IsSpecial(ka) || IsSpecial(kb)) {
    if (ka == Kind::Unsupported || kb == Kind::Unsupported || IsNaN(ka) || IsNaN(kb))
      return PropagateNaN(a, ka, b, kb, flags);
    if (ka == Kind::Infinity && kb == Kind::Infinity) {
      flags |= kFlagInvalid;
      return kDefaultNaN;
    }
    if (ka == Kind::Denormal || kb == Kind::Denormal) flags |= kFlagDenormal;
    // inf ÷ x is an infinity even for x = 0; x ÷ inf is a zero.
    return ka == Kind::Infinity ? Infinity(negative) : Zero(negative);
  }
  if (kb == Kind::Zero) {
    if (ka == Kind::Zero) {
      flags |= kFlagInvalid;
      return kDefaultNaN;
    }
    // A zero divide outranks the denormal operand: x ÷ 0 never raises the denormal flag.
    flags |= kFlagZeroDivide;
    return Infinity(negative);
  }
  if (ka == Kind::Denormal || kb == Kind::Denormal) flags |= kFlagDenormal;
  if (ka == Kind::Zero) return Zero(negative);
  const Unpacked x = Normalize(a), y = Normalize(b);
  return DivideSignificands(negative, x.Exponent - y.Exponent + kExtendedBias, x.Significand, y.Significand, flags);
}

}  // namespace

Extended Divide(Extended a, Extended b, FloatFlags& flags) {
  if (!BothNormal(a, b)) [[unlikely]] return DivideUncommon(a, b, flags);
  return DivideSignificands(IsNegative(a) != IsNegative(b), ExponentOf(a) - ExponentOf(b) + kExtendedBias,
                            a.Significand, b.Significand, flags);
}

}  // namespace velmora::ext
