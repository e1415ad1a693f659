#include "numeric/powers_of_ten.h"

#include "numeric/text_to_number.h"
#include "numeric/x87.h"

namespace velmora {

Extended ScalePowerOfTen(Extended value, int e) {
  // Beyond 10^4096 the scaling takes one step by the largest power first. The callers keep
  // |e| within 8192, where that step is taken at most once.
  while (e > 4096) {
    value = x87::Multiply(value, LargePowersOfTen[9]);
    e -= 4096;
  }
  while (e < -4096) {
    value = x87::Divide(value, LargePowersOfTen[9]);
    e += 4096;
  }
  if (e == 0) return value;
  const unsigned n = static_cast<unsigned>(e < 0 ? -e : e);
  Extended power = static_cast<Extended>(SmallPowersOfTen[n % 8]);
  const unsigned large = n / 8;
  for (unsigned k = 0; k < LargePowersOfTen.size(); ++k) {
    if (large & (1u << k)) power = x87::Multiply(power, LargePowersOfTen[k]);
  }
  return e > 0 ? x87::Multiply(value, power) : x87::Divide(value, power);
}

}  // namespace velmora
