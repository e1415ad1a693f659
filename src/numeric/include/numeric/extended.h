// The x87 80-bit extended type, in which every calculation of Velmora is done, held and
// computed by the program itself: the same bits on every target, whatever the hardware.
#pragma once

#include <cstdint>

namespace velmora {

// Sign, 15-bit biased exponent and 64-bit significand with its explicit integer bit
// (bit 63), exactly as the x87 unit holds them.
struct Extended {
  std::uint64_t Significand = 0;
  // Bit 15 the sign, bits 14..0 the biased exponent.
  std::uint16_t SignExponent = 0;
};

// The three fields of an extended value.
struct ExtendedFields {
  bool Negative;
  std::uint16_t BiasedExponent;
  std::uint64_t Significand;
};

constexpr int kExtendedBias = 16383;
constexpr std::uint16_t kExtendedExponentMask = 0x7FFF;
constexpr std::uint16_t kExtendedSignBit = 0x8000;

constexpr ExtendedFields SplitExtended(Extended value) {
  return {(value.SignExponent & kExtendedSignBit) != 0,
          static_cast<std::uint16_t>(value.SignExponent & kExtendedExponentMask), value.Significand};
}

constexpr Extended JoinExtended(ExtendedFields fields) {
  return {fields.Significand, static_cast<std::uint16_t>((fields.BiasedExponent & kExtendedExponentMask) |
                                                         (fields.Negative ? kExtendedSignBit : 0))};
}

}  // namespace velmora
