// fcom.
#include "numeric/extended_arithmetic.h"
#include "extended_internal.h"

namespace velmora::ext {

using namespace detail;

ExtendedOrder Compare(Extended a, Extended b, FloatFlags& flags) {
  const Kind ka = Classify(a), kb = Classify(b);
  if (IsNaN(ka) || IsNaN(kb) || ka == Kind::Unsupported || kb == Kind::Unsupported) {
    // fcom signals on quiet NaNs too.
    flags |= kFlagInvalid;
    // Returning here keeps the denormal flag out of it: a NaN against a denormal raises invalid
    // alone.
    return ExtendedOrder::Unordered;
  }
  if (ka == Kind::Denormal || kb == Kind::Denormal) flags |= kFlagDenormal;
  if (ka == Kind::Zero && kb == Kind::Zero) return ExtendedOrder::Equal;
  // A zero's sign is ignored, so -0 against -1 differs in sign and gives Greater.
  const bool negativeA = IsNegative(a) && ka != Kind::Zero, negativeB = IsNegative(b) && kb != Kind::Zero;
  if (negativeA != negativeB) return negativeA ? ExtendedOrder::Less : ExtendedOrder::Greater;
  // Same sign: order the magnitudes, a zero below everything, a pseudo-denormal by its value.
  int order;
  // Two zeros have already returned, so just one operand is zero here.
  if (ka == Kind::Zero || kb == Kind::Zero) {
    order = ka == Kind::Zero ? -1 : 1;
  } else {
    const Unpacked x = Normalize(a), y = Normalize(b);
    // With integer bits set, the larger exponent means the larger magnitude; the significands
    // decide only a tie, as for 3 against 2.
    order = x.Exponent != y.Exponent         ? (x.Exponent < y.Exponent ? -1 : 1)
            : x.Significand != y.Significand ? (x.Significand < y.Significand ? -1 : 1)
                                             : 0;
  }
  // Among negatives the larger magnitude is the smaller number: -3 against -2 has order 1, turned
  // to -1, hence Less.
  if (negativeA) order = -order;
  return order < 0 ? ExtendedOrder::Less : order > 0 ? ExtendedOrder::Greater : ExtendedOrder::Equal;
}

}  // namespace velmora::ext
