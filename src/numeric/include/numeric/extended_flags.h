// The exception flags of the extended arithmetic and the outcome of a comparison.
#pragma once

#include <cstdint>

namespace velmora {

// The six exception flags, at their bit positions in the x87 status word.
using FloatFlags = std::uint8_t;
constexpr FloatFlags kFlagInvalid = 0x01;
constexpr FloatFlags kFlagDenormal = 0x02;
constexpr FloatFlags kFlagZeroDivide = 0x04;
constexpr FloatFlags kFlagOverflow = 0x08;
constexpr FloatFlags kFlagUnderflow = 0x10;
constexpr FloatFlags kFlagPrecision = 0x20;
constexpr FloatFlags kAllFloatFlags = 0x3F;

enum class ExtendedOrder { Less, Equal, Greater, Unordered };

}  // namespace velmora
