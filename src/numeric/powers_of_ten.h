// The powers of ten of both text conversions, and the scaling by them.
#pragma once

#include <array>
#include <cstdint>

#include "numeric/extended.h"
#include "numeric/extended_arithmetic.h"

namespace velmora {

// 10^0 to 10^7, exact.
inline constexpr std::array<std::uint32_t, 8> SmallPowersOfTen = {1,      10,      100,      1000,
                                                                  10000,  100000,  1000000,  10000000};

namespace detail {
// Significand × 2^power, a normal extended value.
constexpr Extended ScaledSignificand(std::uint64_t significand, int power) {
  return {significand, static_cast<std::uint16_t>(kExtendedBias + 63 + power)};
}
}  // namespace detail

// 10^(8·2^k) for k = 0 to 9, each the extended value nearest to the exact power (entries 0
// and 1 exact, the others rounded some up and some down).
inline constexpr std::array<Extended, 10> LargePowersOfTen = {
    detail::ScaledSignificand(0xBEBC200000000000, -37),    // 10^8
    detail::ScaledSignificand(0x8E1BC9BF04000000, -10),    // 10^16
    detail::ScaledSignificand(0x9DC5ADA82B70B59E, 43),     // 10^32
    detail::ScaledSignificand(0xC2781F49FFCFA6D5, 149),    // 10^64
    detail::ScaledSignificand(0x93BA47C980E98CE0, 362),    // 10^128
    detail::ScaledSignificand(0xAA7EEBFB9DF9DE8E, 787),    // 10^256
    detail::ScaledSignificand(0xE319A0AEA60E91C7, 1637),   // 10^512
    detail::ScaledSignificand(0xC976758681750C17, 3338),   // 10^1024
    detail::ScaledSignificand(0x9E8B3B5DC53D5DE5, 6740),   // 10^2048
    detail::ScaledSignificand(0xC46052028A20979B, 13543),  // 10^4096
};

// Value × 10^e by the fixed order of rounded products and quotients (|e| ≤ 8192): one step
// by 10^4096 beyond it, then the power built from the exact 10^(|e| mod 8) times the tabled
// 10^(8·2^k) for each set bit k of |e| div 8, lowest first, and one product or quotient by
// that power. Each operation rounds to nearest, ties to even, and ORs its flags into flags.
Extended ScalePowerOfTen(Extended value, int e, FloatFlags& flags);
// The same with every flag dropped.
Extended ScalePowerOfTen(Extended value, int e);

}  // namespace velmora
