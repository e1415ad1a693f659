#include "powers_of_ten.h"

#include "extended_arithmetic_inline.h"

namespace velmora {

Extended ScalePowerOfTen(Extended value, int e, FloatFlags& flags) {
  // Beyond 10^4096 the scaling takes one step by the largest power first. The callers keep
  // |e| within 8192, where that step is taken at most once.
  constexpr Extended kLargest = LargePowersOfTen[LargePowersOfTen.size() - 1];
  constexpr int kLargestPower = 4096;
  while (e > kLargestPower) {
    value = ext::inlined::Multiply(value, kLargest, flags);
    e -= kLargestPower;
  }
  while (e < -kLargestPower) {
    value = ext::inlined::Divide(value, kLargest, flags);
    e += kLargestPower;
  }
  if (e == 0) return value;
  const unsigned n = static_cast<unsigned>(e < 0 ? -e : e);
  Extended power = ext::FromInt64(SmallPowersOfTen[n % 8]);
  const unsigned large = n / 8;
  for (unsigned k = 0; k < LargePowersOfTen.size(); ++k) {
    if (large & (1u << k)) power = ext::inlined::Multiply(power, LargePowersOfTen[k], flags);
  }
  return e > 0 ? ext::inlined::Multiply(value, power, flags) : ext::inlined::Divide(value, power, flags);
}

Extended ScalePowerOfTen(Extended value, int e) {
  FloatFlags dropped = 0;
  return ScalePowerOfTen(value, e, dropped);
}

}  // namespace velmora
