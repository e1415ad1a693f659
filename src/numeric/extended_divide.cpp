// fdiv.
#include "numeric/extended_internal.h"

namespace velmora::ext {

using namespace detail;

Extended Divide(Extended a, Extended b, FloatFlags& flags) {
  const Kind ka = Classify(a), kb = Classify(b);
  const bool negative = IsNegative(a) != IsNegative(b);
  if (IsSpecial(ka) || IsSpecial(kb)) [[unlikely]] {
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
  int exponent = x.Exponent - y.Exponent + kExtendedBias;
  std::uint64_t high = x.Significand, low = 0;
  if (x.Significand >= y.Significand) {
    low = high << 63;
    high >>= 1;
  } else {
    --exponent;
  }
  const QuotientRemainder q = Divide128By64(high, low, y.Significand);
  // What is left, as the rounding bit (twice the remainder against the divisor) and a
  // sticky bit below it.
  const std::uint64_t r = q.Remainder;
  const bool atLeastHalf = (r >> 63) != 0 || (r << 1) >= y.Significand;
  const bool exactHalf = (r >> 63) == 0 && (r << 1) == y.Significand;
  const std::uint64_t extra = (atLeastHalf ? kHalf : 0) | (r != 0 && !exactHalf);
  return RoundPack(negative, exponent, q.Quotient, extra, flags);
}

}  // namespace velmora::ext
