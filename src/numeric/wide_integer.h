// 128-bit values, 64 × 64 → 128-bit products (the extended arithmetic's own) and 128 ÷ 64-bit
// quotients for the exact integer paths of the text conversions. Private to numeric.
//
// A compiler with 128-bit integers uses them; VELMORA_EXTENDED_PORTABLE (or a compiler
// without them) selects plain 64-bit C++, and the tests run on both builds. The division
// is constexpr, so that the reciprocals of the tabled powers are worked out at compile time.
#pragma once

#include <bit>
#include <cstdint>

#include "extended_internal.h"

namespace velmora::wide {

using ext::detail::Wide;
using ext::detail::QuotientRemainder;

inline Wide Multiply(std::uint64_t a, std::uint64_t b) { return ext::detail::Multiply64To128(a, b); }

// x << shift for 0 ≤ shift < 128.
constexpr Wide ShiftLeft(Wide x, int shift) {
  if (shift == 0) return x;
  if (shift >= 64) return {x.Low << (shift - 64), 0};
  return {(x.High << shift) | (x.Low >> (64 - shift)), x.Low << shift};
}

// n ÷ d for a non-zero d with n.High < d, so that the quotient fits in 64 bits.
constexpr QuotientRemainder Divide(Wide n, std::uint64_t d) {
#ifdef VELMORA_EXTENDED_INT128
  const ext::detail::UInt128 x = (static_cast<ext::detail::UInt128>(n.High) << 64) | n.Low;
  return {static_cast<std::uint64_t>(x / d), static_cast<std::uint64_t>(x % d)};
#else
  // The arithmetic's own division, on the divisor normalised to its top bit.
  const int s = std::countl_zero(d);
  n = ShiftLeft(n, s);
  const QuotientRemainder q = ext::detail::Divide128By64(n.High, n.Low, d << s);
  return {q.Quotient, q.Remainder >> s};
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
inline QuotientRemainder Divide(Wide n, const Divisor& d) {
  Wide q = Multiply(d.Reciprocal, n.High);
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
