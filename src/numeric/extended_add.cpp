// fadd and fsub.
#include "numeric/extended_arithmetic.h"
#include "extended_arithmetic_inline.h"

namespace velmora::ext {
namespace detail {

// a + b where b's sign is given apart, so that subtraction flips only a number's sign and
// never a NaN's.
Extended AddUncommon(Extended a, Extended b, bool negativeB, FloatFlags& flags) {
  const Kind ka = Classify(a), kb = Classify(b);
  const bool negativeA = IsNegative(a);
  if (IsSpecial(ka) || IsSpecial(kb)) {
    // NaNs and unsupported encodings are settled before the infinities, so infinity + NaN goes to
    // PropagateNaN and does not come out as an infinity.
    if (ka == Kind::Unsupported || kb == Kind::Unsupported || IsNaN(ka) || IsNaN(kb))
      return PropagateNaN(a, ka, b, kb, flags);
    if (ka == Kind::Denormal || kb == Kind::Denormal) flags |= kFlagDenormal;
    if (ka == Kind::Infinity && kb == Kind::Infinity) {
      // Infinities of opposite effective sign have no defined sum. Subtracting +infinity from
      // +infinity arrives here with negativeB true, and so is invalid.
      if (negativeA != negativeB) {
        flags |= kFlagInvalid;
        return kDefaultNaN;
      }
      return Infinity(negativeA);
    }
    // Exactly one operand is infinite here, and its effective sign is the result's: 1 -
    // (+infinity) has negativeB true and gives -infinity.
    return ka == Kind::Infinity ? Infinity(negativeA) : Infinity(negativeB);
  }
  if (ka == Kind::Denormal || kb == Kind::Denormal) flags |= kFlagDenormal;
  if (kb == Kind::Zero) {
    // Rounding to nearest: +0 + -0 is +0.
    if (ka == Kind::Zero) return Zero(negativeA && negativeB);
    // The other operand may be a denormal, so it is normalised and packed again through RoundPack,
    // as a computed sum is, instead of being returned as it came.
    const Unpacked x = Normalize(a);
    return RoundPack(negativeA, x.Exponent, x.Significand, 0, flags);
  }
  if (ka == Kind::Zero) {
    const Unpacked y = Normalize(b);
    return RoundPack(negativeB, y.Exponent, y.Significand, 0, flags);
  }
  // Both operands are now finite and non-zero, which AddMagnitudes requires; Normalize supplies
  // the integer bits it also relies on.
  const Unpacked x = Normalize(a), y = Normalize(b);
  return AddMagnitudes(x, negativeA, y, negativeB, flags);
}

}  // namespace detail

Extended Add(Extended a, Extended b, FloatFlags& flags) { return inlined::Add(a, b, flags); }
Extended Subtract(Extended a, Extended b, FloatFlags& flags) { return inlined::Subtract(a, b, flags); }

}  // namespace velmora::ext
