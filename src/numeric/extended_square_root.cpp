// fsqrt.
#include <array>

#include "numeric/extended_internal.h"

namespace velmora::ext {
namespace {

using namespace detail;

constexpr std::uint64_t IntegerSquareRoot(std::uint64_t n) {
  std::uint64_t low = 0, high = 0xFFFFFFFFu;
  while (low < high) {
    const std::uint64_t mid = (low + high + 1) / 2;
    if (mid * mid <= n) low = mid; else high = mid - 1;
  }
  return low;
}

// 1/√x for x at the middle of each of the intervals [i/256, (i+1)/256), 1/4 ≤ x < 1, with 30
// fraction bits: √(2^69 / (2i + 1)).
constexpr auto kReciprocalRoots = [] {
  std::array<std::uint32_t, 192> table{};
  for (std::uint64_t i = 64; i < 256; ++i)
    table[i - 64] = static_cast<std::uint32_t>(IntegerSquareRoot((std::uint64_t{1} << 63) / (2 * i + 1) * 64));
  return table;
}();

constexpr bool Less(Wide a, Wide b) { return a.High < b.High || (a.High == b.High && a.Low < b.Low); }

constexpr Wide Minus(Wide a, Wide b) { return {a.High - b.High - (a.Low < b.Low), a.Low - b.Low}; }

// ⌊√n⌋ and n − ⌊√n⌋² for 2^126 ≤ n < 2^128. An estimate from the table, sharpened twice in
// fixed point and twice by Newton's step with a division, then made exact by comparison.
struct Root {
  std::uint64_t Value;
  Wide Remainder;
};

Root SquareRoot128(Wide n) {
  std::uint64_t q;
  if (n.High == ~std::uint64_t{0}) {
    q = ~std::uint64_t{0};
  } else {
    std::uint64_t y = kReciprocalRoots[(n.High >> 56) - 64];
    const std::uint64_t x = n.High >> 34;
    for (int i = 0; i < 2; ++i) {
      const std::uint64_t xyy = (x * ((y * y) >> 30)) >> 30;
      y = (y * ((std::uint64_t{3} << 30) - xyy)) >> 31;
    }
    const Wide estimate = Multiply64To128(n.High, y);
    q = (estimate.High << 34) | (estimate.Low >> 30);
    if (q < kIntegerBit) q = kIntegerBit;
    for (int i = 0; i < 2; ++i) {
      // The division needs a divisor above the dividend's high word; the root is at least
      // that anyway, but for the last few units.
      if (q <= n.High) q = n.High + 1;
      const std::uint64_t d = Divide128By64(n.High, n.Low, q).Quotient;
      q = (q >> 1) + (d >> 1) + (q & d & 1);
    }
  }
  Wide square = Multiply64To128(q, q);
  while (Less(n, square)) {
    --q;
    square = Multiply64To128(q, q);
  }
  while (q != ~std::uint64_t{0}) {
    const Wide next = Multiply64To128(q + 1, q + 1);
    if (Less(n, next)) break;
    ++q;
    square = next;
  }
  return {q, Minus(n, square)};
}

}  // namespace

Extended SquareRoot(Extended a, FloatFlags& flags) {
  const Kind kind = Classify(a);
  const bool negative = IsNegative(a);
  if (IsSpecial(kind)) [[unlikely]] {
    if (kind == Kind::Infinity && !negative) return a;
    if (kind == Kind::Infinity) {
      flags |= kFlagInvalid;
      return kDefaultNaN;
    }
    return PropagateNaN(a, kind, a, kind, flags);
  }
  if (kind == Kind::Zero) return a;  // √−0 is −0
  if (negative) {
    // Invalid outranks the denormal operand.
    flags |= kFlagInvalid;
    return kDefaultNaN;
  }
  if (kind == Kind::Denormal) flags |= kFlagDenormal;
  const Unpacked x = Normalize(a);
  // a = m × 2^(e − 63) with m the significand; an even power of two comes out of the root
  // whole, so the significand takes the odd one: n = m × 2^63 or m × 2^64.
  const int e = x.Exponent - kExtendedBias;
  const bool odd = (e & 1) != 0;
  const Wide n = odd ? Wide{x.Significand, 0} : Wide{x.Significand >> 1, x.Significand << 63};
  const Root root = SquareRoot128(n);
  // The exact root is never half-way between integers; above q + 1/2 exactly when the
  // remainder exceeds q.
  const bool aboveHalf = root.Remainder.High != 0 || root.Remainder.Low > root.Value;
  const bool inexact = root.Remainder.High != 0 || root.Remainder.Low != 0;
  const std::uint64_t extra = (aboveHalf ? kHalf : 0) | static_cast<std::uint64_t>(inexact);
  return RoundPack(false, (e >> 1) + kExtendedBias, root.Value, extra, flags);
}

}  // namespace velmora::ext
