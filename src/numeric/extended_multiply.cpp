// fmul.
#include "numeric/extended_arithmetic.h"
#include "extended_arithmetic_inline.h"

namespace velmora::ext {
namespace detail {

// Operands with a special kind return before any arithmetic, so only finite ones are multiplied
// and rounded.
Extended MultiplyUncommon(Extended a, Extended b, FloatFlags& flags) {
  const Kind ka = Classify(a), kb = Classify(b);
  const bool negative = IsNegative(a) != IsNegative(b);
  if (IsSpecial(ka) || IsSpecial(kb)) {
    if (ka == Kind::Unsupported || kb == Kind::Unsupported || IsNaN(ka) || IsNaN(kb))
      return PropagateNaN(a, ka, b, kb, flags);
    if (ka == Kind::Denormal || kb == Kind::Denormal) flags |= kFlagDenormal;
    // One operand is an infinity by now, and infinity times zero is invalid.
    if (ka == Kind::Zero || kb == Kind::Zero) {
      flags |= kFlagInvalid;
      return kDefaultNaN;
    }
    return Infinity(negative);
  }
  if (ka == Kind::Denormal || kb == Kind::Denormal) flags |= kFlagDenormal;
  // Zeros must leave before Normalize, which would shift by 64 on an empty significand.
  if (ka == Kind::Zero || kb == Kind::Zero) return Zero(negative);
  const Unpacked x = Normalize(a), y = Normalize(b);
  Wide product = Multiply64To128(x.Significand, y.Significand);
  // The + 1 presumes a product of at least 2^127. For 1 × 1 it gives 16384; the product 2^126 then
  // shifts left once and the exponent drops to 16383.
  int exponent = x.Exponent + y.Exponent - kExtendedBias + 1;
  if ((product.High & kIntegerBit) == 0) {
    product.High = (product.High << 1) | (product.Low >> 63);
    product.Low <<= 1;
    --exponent;
  }
  return RoundPack(negative, exponent, product.High, product.Low, flags);
}

}  // namespace detail

Extended Multiply(Extended a, Extended b, FloatFlags& flags) { return inlined::Multiply(a, b, flags); }

}  // namespace velmora::ext
