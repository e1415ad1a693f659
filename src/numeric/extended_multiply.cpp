// fmul.
#include "numeric/extended_internal.h"

namespace velmora::ext {

using namespace detail;

namespace {

Extended MultiplyUncommon(Extended a, Extended b, FloatFlags& flags) {
  const Kind ka = Classify(a), kb = Classify(b);
  const bool negative = IsNegative(a) != IsNegative(b);
  if (IsSpecial(ka) || IsSpecial(kb)) {
    if (ka == Kind::Unsupported || kb == Kind::Unsupported || IsNaN(ka) || IsNaN(kb))
      return PropagateNaN(a, ka, b, kb, flags);
    if (ka == Kind::Denormal || kb == Kind::Denormal) flags |= kFlagDenormal;
    if (ka == Kind::Zero || kb == Kind::Zero) {
      flags |= kFlagInvalid;
      return kDefaultNaN;
    }
    return Infinity(negative);
  }
  if (ka == Kind::Denormal || kb == Kind::Denormal) flags |= kFlagDenormal;
  if (ka == Kind::Zero || kb == Kind::Zero) return Zero(negative);
  const Unpacked x = Normalize(a), y = Normalize(b);
  Wide product = Multiply64To128(x.Significand, y.Significand);
  int exponent = x.Exponent + y.Exponent - kExtendedBias + 1;
  if ((product.High & kIntegerBit) == 0) {
    product.High = (product.High << 1) | (product.Low >> 63);
    product.Low <<= 1;
    --exponent;
  }
  return RoundPack(negative, exponent, product.High, product.Low, flags);
}

}  // namespace

Extended Multiply(Extended a, Extended b, FloatFlags& flags) {
  if (!BothNormal(a, b)) [[unlikely]] return MultiplyUncommon(a, b, flags);
  const Wide product = Multiply64To128(a.Significand, b.Significand);
  // The product of two significands in [1, 2) is in [1, 4): normalised by at most one place.
  const unsigned low = static_cast<unsigned>(product.High >> 63) ^ 1;
  const std::uint64_t high = (product.High << low) | ((product.Low >> 63) & low);
  const int exponent = ExponentOf(a) + ExponentOf(b) - kExtendedBias + 1 - static_cast<int>(low);
  return RoundPack(IsNegative(a) != IsNegative(b), exponent, high, product.Low << low, flags);
}

}  // namespace velmora::ext
