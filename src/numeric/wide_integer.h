// 128-bit values, 64 × 64 → 128-bit products (the extended arithmetic's own) and 128 ÷ 64-bit
// quotients for the exact integer paths of the text conversions. Private to numeric.
//
// A compiler with 128-bit integers uses them; VELMORA_EXTENDED_PORTABLE (or a compiler
// without them) selects plain 64-bit C++, and the tests run on both builds. The division
// is constexpr, so that the reciprocals of the tabled powers are worked out at compile time.
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/extended_internal.h"

#if defined(__SIZEOF_INT128__) && !defined(VELMORA_EXTENDED_PORTABLE)
#define VELMORA_WIDE_INT128 1
#endif

namespace velmora::wide {

struct UInt128 {
  std::uint64_t High;
  std::uint64_t Low;
};

inline UInt128 Multiply(std::uint64_t a, std::uint64_t b) {
  const ext::detail::Wide p = ext::detail::Multiply64To128(a, b);
  return {p.High, p.Low};
}

// x << shift for 0 ≤ shift < 128.
constexpr UInt128 ShiftLeft(UInt128 x, int shift) {
  if (shift == 0) return x;
  if (shift >= 64) return {x.Low << (shift - 64), 0};
  return {(x.High << shift) | (x.Low >> (64 - shift)), x.Low << shift};
}

struct QuotientRemainder {
  std::uint64_t Quotient;
  std::uint64_t Remainder;
};

// n ÷ d for a non-zero d with n.High < d, so that the quotient fits in 64 bits.
constexpr QuotientRemainder Divide(UInt128 n, std::uint64_t d) {
#ifdef VELMORA_WIDE_INT128
  __extension__ const unsigned __int128 x = (static_cast<unsigned __int128>(n.High) << 64) | n.Low;
  return {static_cast<std::uint64_t>(x / d), static_cast<std::uint64_t>(x % d)};
#else
  // Two steps of schoolbook division by 32-bit digits on the divisor normalised to its top
  // bit; each 64-by-32 estimate is corrected at most twice.
  const int s = std::countl_zero(d);
  d <<= s;
  n = ShiftLeft(n, s);
  constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
  const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFFu;
  const std::uint64_t n1 = n.Low >> 32, n0 = n.Low & 0xFFFFFFFFu;
  std::uint64_t q1 = n.High / d1, rest = n.High - q1 * d1;
  while (q1 >= kBase || q1 * d0 > ((rest << 32) | n1)) {
    --q1;
    rest += d1;
    if (rest >= kBase) break;
  }
  const std::uint64_t middle = (n.High << 32) + n1 - q1 * d;
  std::uint64_t q0 = middle / d1;
  rest = middle - q0 * d1;
  while (q0 >= kBase || q0 * d0 > ((rest << 32) | n0)) {
    --q0;
    rest += d1;
    if (rest >= kBase) break;
  }
  return {(q1 << 32) | q0, ((middle << 32) + n0 - q0 * d) >> s};
#endif
}

// A divisor with its top bit set, and its reciprocal floor((2^128 - 1) / d) - 2^64, so that
// dividing by it takes two products instead of a division (Möller and Granlund, "Improved
// division by invariant integers", 2011).
struct Divisor {
  std::uint64_t Value;
  std::uint64_t Reciprocal;
};

constexpr Divisor MakeDivisor(std::uint64_t d) { return {d, Divide({~d, ~std::uint64_t{0}}, d).Quotient}; }

// n ÷ d for n.High < d.Value.
inline QuotientRemainder Divide(UInt128 n, const Divisor& d) {
  UInt128 q = Multiply(d.Reciprocal, n.High);
  q.Low += n.Low;
  q.High += n.High + (q.Low < n.Low ? 1 : 0);
  ++q.High;
  std::uint64_t r = n.Low - q.High * d.Value;
  if (r > q.Low) {
    --q.High;
    r += d.Value;
  }
  if (r >= d.Value) {
    ++q.High;
    r -= d.Value;
  }
  return {q.High, r};
}

}  // namespace velmora::wide
