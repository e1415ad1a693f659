// Private to the extended arithmetic: operand classes, NaN choice, the 128-bit helpers and the
// one rounding step every operation ends in. Not part of numeric's public face.
//
// A compiler with 128-bit integers (g++ on x86-64 and on arm64 alike) does the wide
// multiply and divide in them; VELMORA_EXTENDED_PORTABLE selects plain 64-bit C++ instead,
// as a compiler without them gets anyway, and the same tests run on both builds.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/extended.h"
#include "numeric/extended_flags.h"

#if defined(__SIZEOF_INT128__) && !defined(VELMORA_EXTENDED_PORTABLE)
#define VELMORA_EXTENDED_INT128 1
#endif

namespace velmora::ext::detail {

constexpr std::uint64_t kIntegerBit = 0x8000000000000000ULL;
constexpr std::uint64_t kQuietBit = 0x4000000000000000ULL;
constexpr std::uint64_t kHalf = 0x8000000000000000ULL;  // the rounding bit of the extra word
constexpr int kMaxExponent = 0x7FFF;
// The x87's default NaN ("indefinite"): negative, quiet, nothing else set.
constexpr Extended kDefaultNaN = {0xC000000000000000ULL, 0xFFFF};

enum class Kind : std::uint8_t {
  Zero,
  Normal,
  Denormal,  // exponent field 0, significand not 0 (pseudo-denormals included)
  Infinity,
  QuietNaN,
  SignallingNaN,
  Unsupported,  // integer bit clear with a non-zero exponent: unnormals, pseudo-NaNs and infinities
};

constexpr int ExponentOf(Extended a) { return a.SignExponent & kExtendedExponentMask; }
constexpr bool IsNegative(Extended a) { return (a.SignExponent & kExtendedSignBit) != 0; }
constexpr std::uint16_t SignOf(bool negative) { return negative ? kExtendedSignBit : 0; }

constexpr Kind Classify(Extended a) {
  const int exponent = ExponentOf(a);
  if (exponent == 0) return a.Significand == 0 ? Kind::Zero : Kind::Denormal;
  if ((a.Significand & kIntegerBit) == 0) return Kind::Unsupported;
  if (exponent != kMaxExponent) return Kind::Normal;
  if ((a.Significand << 1) == 0) return Kind::Infinity;
  return (a.Significand & kQuietBit) != 0 ? Kind::QuietNaN : Kind::SignallingNaN;
}

constexpr bool IsNaN(Kind k) { return k == Kind::QuietNaN || k == Kind::SignallingNaN; }
// Everything the ordinary path of an operation cannot take.
constexpr bool IsSpecial(Kind k) { return k != Kind::Normal && k != Kind::Denormal && k != Kind::Zero; }

constexpr Extended Infinity(bool negative) { return {kIntegerBit, static_cast<std::uint16_t>(SignOf(negative) | kMaxExponent)}; }
constexpr Extended Zero(bool negative) { return {0, SignOf(negative)}; }
constexpr Extended Quieted(Extended a) { return {a.Significand | kQuietBit, a.SignExponent}; }

// An operation with an unsupported or NaN operand: the invalid flag for an unsupported or
// signalling one; an unsupported operand gives the default NaN; of two NaNs a quiet one wins
// over a signalling one, otherwise the larger significand (the first operand on a tie).
inline Extended PropagateNaN(Extended a, Kind ka, Extended b, Kind kb, FloatFlags& flags) {
  if (ka == Kind::Unsupported || kb == Kind::Unsupported) {
    flags |= kFlagInvalid;
    return kDefaultNaN;
  }
  if (ka == Kind::SignallingNaN || kb == Kind::SignallingNaN) flags |= kFlagInvalid;
  if (!IsNaN(kb)) return Quieted(a);
  if (!IsNaN(ka)) return Quieted(b);
  if (ka != kb) return Quieted(ka == Kind::QuietNaN ? a : b);
  if (a.Significand != b.Significand) return Quieted(b.Significand > a.Significand ? b : a);
  return Quieted(IsNegative(a) ? b : a);
}

// Both operands normal (exponent 1 to 7FFE, integer bit set), in one test without branches.
constexpr bool BothNormal(Extended a, Extended b) {
  const unsigned ea = static_cast<unsigned>(ExponentOf(a)) - 1, eb = static_cast<unsigned>(ExponentOf(b)) - 1;
  return ((ea < kMaxExponent - 1) & (eb < kMaxExponent - 1) & ((a.Significand & b.Significand) >> 63)) != 0;
}

// A finite non-zero operand as a significand with its integer bit set and an exponent that
// may go below 1 (denormals).
struct Unpacked {
  int Exponent;
  std::uint64_t Significand;
};

constexpr Unpacked Normalize(Extended a) {
  const int exponent = ExponentOf(a);
  if (exponent != 0) return {exponent, a.Significand};
  // A denormal (or pseudo-denormal) counts as exponent 1.
  const int shift = std::countl_zero(a.Significand);
  return {1 - shift, a.Significand << shift};
}

// ---- 128-bit helpers -------------------------------------------------------------------

#ifdef VELMORA_EXTENDED_INT128
__extension__ typedef unsigned __int128 UInt128;
#endif

struct Wide {
  std::uint64_t High;
  std::uint64_t Low;
};

inline Wide Multiply64To128(std::uint64_t a, std::uint64_t b) {
#ifdef VELMORA_EXTENDED_INT128
  const UInt128 p = static_cast<UInt128>(a) * b;
  return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
#endif
}

// (high:low) ÷ divisor for a divisor with its top bit set and high < divisor, so that the
// quotient fits in 64 bits.
struct QuotientRemainder {
  std::uint64_t Quotient;
  std::uint64_t Remainder;
};

// Written in C++ alone, with no asm on any target: the arithmetic is the program's own, so
// the one source is what every compiler builds and what the tests prove.
constexpr QuotientRemainder Divide128By64(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
#ifdef VELMORA_EXTENDED_INT128
  const UInt128 n = (static_cast<UInt128>(high) << 64) | low;
  return {static_cast<std::uint64_t>(n / divisor), static_cast<std::uint64_t>(n % divisor)};
#else
  // Two steps of schoolbook division by 32-bit digits, each a 64-by-32 estimate corrected at
  // most twice.
  const std::uint64_t d1 = divisor >> 32, d0 = divisor & 0xFFFFFFFFu;
  const std::uint64_t n1 = low >> 32, n0 = low & 0xFFFFFFFFu;
  std::uint64_t q1 = high / d1, r = high - q1 * d1;
  while (q1 >> 32 || q1 * d0 > ((r << 32) | n1)) {
    --q1;
    r += d1;
    if (r >> 32) break;
  }
  const std::uint64_t u21 = (high << 32) + n1 - q1 * divisor;
  std::uint64_t q0 = u21 / d1;
  r = u21 - q0 * d1;
  while (q0 >> 32 || q0 * d0 > ((r << 32) | n0)) {
    --q0;
    r += d1;
    if (r >> 32) break;
  }
  return {(q1 << 32) | q0, (u21 << 32) + n0 - q0 * divisor};
#endif
}

// ---- Rounding ----------------------------------------------------------------------------

// The one rounding step. The exact result is (significand + extra / 2^64) × 2^(exponent −
// 16383 − 63) with the integer bit of significand set; extra holds the rounding bit at its
// top and any further non-zero bits below it (a lost bit kept as bit 0 is enough).
// Rounds to 64 bits, nearest, ties to even; a result beyond the range becomes an infinity
// (overflow and precision); below it a denormal or zero, with underflow when tiny after
// rounding and inexact, as the x87 does with underflow masked.
inline Extended RoundPack(bool negative, int exponent, std::uint64_t significand, std::uint64_t extra,
                          FloatFlags& flags) {
  if (exponent >= 1 && exponent < kMaxExponent) [[likely]] {
    // Above half, or at half with an odd significand: ties to even in one comparison.
    const std::uint64_t increment = extra > kHalf - (significand & 1);
    if (extra != 0) flags |= kFlagPrecision;
    const std::uint64_t rounded = significand + increment;
    if (rounded == 0) [[unlikely]] {
      // Carried out of the significand: 2^64 is 2^63 one exponent up.
      ++exponent;
      if (exponent == kMaxExponent) {
        flags |= kFlagOverflow | kFlagPrecision;
        return Infinity(negative);
      }
      return {kIntegerBit, static_cast<std::uint16_t>(SignOf(negative) | exponent)};
    }
    return {rounded, static_cast<std::uint16_t>(SignOf(negative) | exponent)};
  }
  if (exponent >= kMaxExponent) {
    flags |= kFlagOverflow | kFlagPrecision;
    return Infinity(negative);
  }
  // Tiny unless rounding with an unbounded exponent would carry it up to 2^-16382.
  const bool tiny = exponent < 0 || significand != ~std::uint64_t{0} || extra < kHalf;
  const unsigned shift = static_cast<unsigned>(1 - exponent);
  std::uint64_t kept, lost;
  if (shift < 64) {
    kept = significand >> shift;
    lost = (significand << (64 - shift)) | (extra >> shift) | ((extra << (64 - shift)) != 0);
  } else if (shift < 128) {
    kept = 0;
    lost = (shift == 64 ? significand : significand >> (shift - 64)) |
           ((shift == 64 ? extra : (significand << (128 - shift)) | extra) != 0);
  } else {
    kept = 0;
    lost = (significand | extra) != 0;
  }
  if (lost != 0) {
    flags |= kFlagPrecision;
    if (tiny) flags |= kFlagUnderflow;
  }
  kept += (lost > kHalf) | ((lost == kHalf) & kept);
  // Rounding up to 2^63 gives the smallest normal, exponent field 1.
  return {kept, static_cast<std::uint16_t>(SignOf(negative) | (kept >> 63))};
}

}  // namespace velmora::ext::detail
