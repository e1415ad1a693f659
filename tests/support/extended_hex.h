// Exact spellings of extended and six-byte values for tests: the 10-byte extended as 20 hex
// digits, sign and exponent first (4009BB80000000000000 is 1500); six bytes as 12 hex
// digits, byte 0 first.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "numeric/numeric.h"

namespace velmora::testing {

inline std::string ExtendedHex(Extended value) {
  const ExtendedFields f = SplitExtended(value);
  char text[21];
  std::snprintf(text, sizeof text, "%04X%016llX",
                static_cast<unsigned>(f.BiasedExponent | (f.Negative ? 0x8000 : 0)),
                static_cast<unsigned long long>(f.Significand));
  return text;
}

inline Extended ExtendedFromHex(const std::string& hex) {
  const unsigned top = static_cast<unsigned>(std::stoul(hex.substr(0, 4), nullptr, 16));
  return JoinExtended({.Negative = (top & 0x8000) != 0,
                       .BiasedExponent = static_cast<std::uint16_t>(top & 0x7FFF),
                       .Significand = std::stoull(hex.substr(4), nullptr, 16)});
}

inline SixByteReal SixByteFromHex(const std::string& hex) {
  SixByteReal r{};
  for (int i = 0; i < 6; ++i)
    r.Bytes[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(std::stoul(hex.substr(static_cast<std::size_t>(2 * i), 2), nullptr, 16));
  return r;
}

inline std::string SixByteHex(SixByteReal value) {
  std::string out;
  char byte[3];
  for (auto b : value.Bytes) {
    std::snprintf(byte, sizeof byte, "%02X", b);
    out += byte;
  }
  return out;
}

// m × 2^q, exactly, for m below 2^64 and a value the extended type holds exactly (a normal
// or a denormal value).
inline Extended Scaled(unsigned long long m, int q) {
  if (m == 0) return {};
  const int shift = std::countl_zero(static_cast<std::uint64_t>(m));
  const int biased = kExtendedBias + 63 - shift + q;
  const std::uint64_t significand = static_cast<std::uint64_t>(m) << shift;
  if (biased >= 1) return {significand, static_cast<std::uint16_t>(biased)};
  return {significand >> (1 - biased), 0};  // a denormal
}

// An integer, exactly.
inline Extended Integer(long long n) { return ext::FromInt64(n); }

inline Extended Negated(Extended v) { return ext::Negate(v); }

inline bool SameBits(Extended a, Extended b) { return a.Significand == b.Significand && a.SignExponent == b.SignExponent; }

inline const Extended kInfinity = ExtendedFromHex("7FFF8000000000000000");
inline const Extended kQuietNaN = ExtendedFromHex("7FFFC000000000000000");
inline const Extended kLargestExtended = ExtendedFromHex("7FFEFFFFFFFFFFFFFFFF");

}  // namespace velmora::testing
