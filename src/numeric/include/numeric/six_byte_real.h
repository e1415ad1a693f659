// The six-byte real, in which coefficients and roots are held between calculations.
//
// Byte 0 is the exponent biased by 129 (0 means zero); bytes 1 to 5 hold the 39-bit
// fraction, least significant byte first, with the sign in bit 7 of byte 5. The
// significand has an implicit leading 1: 40 bits, about 12 decimal digits. There is no
// infinity, NaN, denormal or negative zero.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "numeric/extended.h"

namespace velmora {

struct SixByteReal {
  std::array<std::uint8_t, 6> Bytes;
  friend bool operator==(const SixByteReal&, const SixByteReal&) = default;
};

// The two conversions are inline: the solve command makes a dozen of them, and each is a
// few operations on bits. Their workings below are not part of the face.
namespace detail {

// Six-byte exponent bias 129 against the extended bias 16383.
constexpr int kSixByteExponentOffset = kExtendedBias - 129;  // 16254

// The fields of the 48-bit word (below): the exponent byte, the fraction above it, the sign
// at the top. The significand is the fraction and its implicit leading 1, the top 40 of an
// extended significand's 64 bits.
constexpr std::uint64_t kSixByteExponentMask = 0xFF;
constexpr int kSixByteExponentLimit = 256;  // the first exponent beyond the byte
constexpr int kSixByteFractionShift = 8;
constexpr int kSixByteFractionBits = 39;
constexpr std::uint64_t kSixByteFractionMask = (std::uint64_t{1} << kSixByteFractionBits) - 1;
constexpr int kSixByteSignShift = kSixByteFractionShift + kSixByteFractionBits;  // 47
constexpr int kSixByteSignificandBits = kSixByteFractionBits + 1;
constexpr int kSixByteDroppedBits = 64 - kSixByteSignificandBits;  // of an extended significand: 24

// The six bytes as one 48-bit word, byte 0 lowest: the exponent in bits 0 to 7, the
// fraction in bits 8 to 46, the sign in bit 47. Read as a piece of 4 bytes and one of 2:
// a value passed in a register reaches memory in those pieces, and one wide load across
// both would stall the processor (the stores cannot be forwarded to it), while a value in
// a register is taken from it without going to memory at all.
inline std::uint64_t SixByteWord(const SixByteReal& value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t low;
    std::uint16_t high;
    std::memcpy(&low, value.Bytes.data(), 4);
    std::memcpy(&high, value.Bytes.data() + 4, 2);
    return low | (std::uint64_t{high} << 32);
  } else {
    std::uint64_t word = 0;
    for (int i = 0; i < 6; ++i) word |= std::uint64_t{value.Bytes[static_cast<std::size_t>(i)]} << (8 * i);
    return word;
  }
}

inline SixByteReal SixByteFromWord(std::uint64_t word) {
  SixByteReal r;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(r.Bytes.data(), &word, 6);
  } else {
    for (int i = 0; i < 6; ++i) r.Bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(word >> (8 * i));
  }
  return r;
}

// Raises EOverflow, "Floating point overflow".
[[noreturn]] void RaiseSixByteOverflow();

inline ExtendedFields SixByteToFields(SixByteReal value) {
  const std::uint64_t word = SixByteWord(value);
  const unsigned exponent = word & kSixByteExponentMask;
  if (exponent == 0) return {false, 0, 0};
  const std::uint64_t fraction = (word >> kSixByteFractionShift) & kSixByteFractionMask;
  return {
      .Negative = ((word >> kSixByteSignShift) & 1) != 0,
      .BiasedExponent = static_cast<std::uint16_t>(exponent + kSixByteExponentOffset),
      .Significand = (std::uint64_t{1} << 63) | (fraction << kSixByteDroppedBits),
  };
}

// The six-byte real of the fields into out; false, and out untouched, when the value is
// beyond the six-byte range.
inline bool FieldsToSixByteInRange(ExtendedFields f, SixByteReal& out) {
  int biased = f.BiasedExponent;
  // An encoding without its integer bit (never produced by arithmetic) is read for the
  // value it stands for.
  if ((f.Significand >> 63) == 0 && biased != 0 && biased != kExtendedExponentMask) {
    if (f.Significand == 0) {
      out = SixByteReal{};
      return true;
    }
    const int shift = std::countl_zero(f.Significand);
    f.Significand <<= shift;
    biased -= shift;
  }
  if (biased <= kSixByteExponentOffset) {
    out = SixByteReal{};
    return true;
  }
  int e = biased - kSixByteExponentOffset;
  if (e >= kSixByteExponentLimit) return false;

  constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << kSixByteFractionBits;
  std::uint64_t k = f.Significand >> kSixByteDroppedBits;  // the integer bit included
  if (f.Significand & (std::uint64_t{1} << (kSixByteDroppedBits - 1))) ++k;  // ties away from zero
  if (k == 2 * kLeadingBit) {
    k = kLeadingBit;
    if (++e == kSixByteExponentLimit) return false;
  }
  const std::uint64_t fraction = k - kLeadingBit;
  out = SixByteFromWord(static_cast<std::uint64_t>(e) | (fraction << kSixByteFractionShift) |
                        (std::uint64_t{f.Negative} << kSixByteSignShift));
  return true;
}

inline SixByteReal FieldsToSixByte(ExtendedFields f) {
  SixByteReal r;
  if (!FieldsToSixByteInRange(f, r)) [[unlikely]] RaiseSixByteOverflow();
  return r;
}

}  // namespace detail

// Exact; a zero exponent byte reads as +0 whatever the other bytes hold.
inline Extended SixByteToExtended(SixByteReal value) { return JoinExtended(detail::SixByteToFields(value)); }

// Rounds the significand to 40 bits, ties away from zero, on the bit fields alone, so the
// rounding mode plays no part. Magnitudes below 2^-128 become zero; from 2^127 - 2^86 up
// (and every infinity and NaN) it raises EOverflow, "Floating point overflow".
inline SixByteReal ExtendedToSixByte(Extended value) { return detail::FieldsToSixByte(SplitExtended(value)); }
// The same into out for a caller that takes the overflow as a value: false, and out
// untouched, where ExtendedToSixByte raises.
inline bool ExtendedToSixByteInRange(Extended value, SixByteReal& out) {
  return detail::FieldsToSixByteInRange(SplitExtended(value), out);
}

}  // namespace velmora
