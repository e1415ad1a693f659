// The six-byte real, in which coefficients and roots are held between calculations.
//
// Byte 0 is the exponent biased by 129 (0 means zero); bytes 1 to 5 hold the 39-bit
// fraction, least significant byte first, with the sign in bit 7 of byte 5. The
// significand has an implicit leading 1: 40 bits, about 12 decimal digits. There is no
// infinity, NaN, denormal or negative zero.
#pragma once

#include <array>
#include <cstdint>

#include "numeric/extended.h"

namespace velmora {

struct SixByteReal {
  std::array<std::uint8_t, 6> Bytes;
  friend bool operator==(const SixByteReal&, const SixByteReal&) = default;
};

// Exact; a zero exponent byte reads as +0 whatever the other bytes hold.
Extended SixByteToExtended(SixByteReal value);

// Rounds the significand to 40 bits, ties away from zero, on the bit fields alone, so the
// rounding mode plays no part. Magnitudes below 2^-128 become zero; from 2^127 - 2^86 up
// (and every infinity and NaN) it raises EOverflow, "Floating point overflow".
SixByteReal ExtendedToSixByte(Extended value);

}  // namespace velmora
