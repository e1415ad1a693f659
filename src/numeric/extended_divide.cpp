// fdiv.
#include "numeric/extended_arithmetic.h"
#include "extended_arithmetic_inline.h"

namespace velmora::ext {
namespace detail {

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

}  // namespace detail

Extended Divide(Extended a, Extended b, FloatFlags& flags) { return inlined::Divide(a, b, flags); }

}  // namespace velmora::ext
