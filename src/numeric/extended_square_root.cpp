// fsqrt.
#include <array>

#include "numeric/extended_arithmetic.h"
#include "extended_internal.h"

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

// ⌊√n⌋ and n − ⌊√n⌋² for 2^126 ≤ n < 2^128, without a division: 1/√ from the table,
// sharpened twice by Newton's step in fixed point to about 29 bits, gives the root to as
// many; two corrections by the residual times that reciprocal (one in 64 bits, one in 128)
// bring it within a unit, and comparisons make it exact.
struct Root {
  std::uint64_t Value;
  Wide Remainder;
};

Root SquareRoot128(Wide n) {
  // y ≈ 2^30 / √x for x = n / 2^128 in [1/4, 1).
  std::uint64_t y = kReciprocalRoots[(n.High >> 56) - 64];
  const std::uint64_t x = n.High >> 34;
  for (int i = 0; i < 2; ++i) {
    const std::uint64_t xyy = (x * ((y * y) >> 30)) >> 30;
    y = (y * ((std::uint64_t{3} << 30) - xyy)) >> 31;
  }
  // The top half first, in 64 bits: s ≈ √n.High = n.High × y / 2^62, good to about 29 bits,
  // then q = s × 2^32 + (n.High − s²) × 2^31 / s with 1/s ≈ y / 2^62, good to about 2^8.
  std::uint64_t s = ((n.High >> 32) * y) >> 30;
  if (s > 0xFFFFFFFFu) s = 0xFFFFFFFFu;
  const auto top = static_cast<std::int64_t>(n.High - s * s);
  const std::int64_t step = ((top >> 8) * static_cast<std::int64_t>(y)) >> 23;
  std::uint64_t q = (s << 32) + static_cast<std::uint64_t>(step);
  if (step > 0 && q < (s << 32)) q = ~std::uint64_t{0};
  if (q < kIntegerBit) q = kIntegerBit;
  {
    // Once more over all 128 bits: q + (n − q²) / 2q, with 1 / 2q ≈ y / 2^95, without
    // branches, as the residual's sign is as likely one way as the other.
    const Wide square = Multiply64To128(q, q);
    Wide residual = Minus(n, square);
    const std::uint64_t negative = 0 - (residual.High >> 63);
    residual.High ^= negative;
    residual.Low ^= negative;
    const std::uint64_t low = residual.Low + (negative & 1);
    residual.High += low < residual.Low;
    residual.Low = low;
    const Wide product = Multiply64To128((residual.High << 24) | (residual.Low >> 40), y);
    const std::uint64_t delta = (product.High << 9) | (product.Low >> 55);
    const std::uint64_t moved = q + ((delta ^ negative) - negative);
    // Kept within [2^63, 2^64): the root is there.
    const bool wrapped = negative ? moved > q : moved < q;
    q = wrapped ? (negative ? kIntegerBit : ~std::uint64_t{0}) : moved;
    q = q < kIntegerBit ? kIntegerBit : q;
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
  const std::uint64_t even = odd ? 0 : 1;
  const Wide n = {x.Significand >> even, (x.Significand << 63) & (0 - even)};
  const Root root = SquareRoot128(n);
  // The exact root is never half-way between integers; above q + 1/2 exactly when the
  // remainder exceeds q.
  const bool aboveHalf = root.Remainder.High != 0 || root.Remainder.Low > root.Value;
  const bool inexact = root.Remainder.High != 0 || root.Remainder.Low != 0;
  const std::uint64_t extra = (aboveHalf ? kHalf : 0) | static_cast<std::uint64_t>(inexact);
  return RoundPack(false, (e >> 1) + kExtendedBias, root.Value, extra, flags);
}

}  // namespace velmora::ext
