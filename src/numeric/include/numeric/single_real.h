// The widening of a 32-bit IEEE single-precision value to extended, in which the solve
// command's constants are held. Exact for every value, on the value's bits alone.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/extended.h"

namespace velmora {

constexpr Extended SingleToExtended(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const std::uint16_t sign = (bits >> 31) ? kExtendedSignBit : 0;
  const int exponent = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint64_t fraction = bits & 0x7FFFFF;
  if (exponent == 0xFF) {
    // An infinity, or a NaN with its payload; a signalling NaN stays signalling.
    return {(std::uint64_t{1} << 63) | (fraction << 40), static_cast<std::uint16_t>(sign | kExtendedExponentMask)};
  }
  if (exponent == 0) {
    if (fraction == 0) return {0, sign};
    // A denormal single, fraction × 2^-149, is a normal extended value.
    const int shift = std::countl_zero(fraction);
    return {fraction << shift, static_cast<std::uint16_t>(sign | (kExtendedBias + 63 - 149 - shift))};
  }
  return {(std::uint64_t{1} << 63) | (fraction << 40),
          static_cast<std::uint16_t>(sign | (exponent - 127 + kExtendedBias))};
}

}  // namespace velmora
