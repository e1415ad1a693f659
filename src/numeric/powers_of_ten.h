// The powers of ten of both text conversions.
#pragma once

#include <array>
#include <cstdint>

#include "numeric/extended.h"

namespace velmora {

// 10^0 to 10^7, exact.
inline constexpr std::array<std::uint32_t, 8> SmallPowersOfTen = {1,      10,      100,      1000,
                                                                  10000,  100000,  1000000,  10000000};

// 10^(8·2^k) for k = 0 to 9, each the extended value nearest to the exact power (entries 0
// and 1 exact, the others rounded some up and some down).
inline constexpr std::array<Extended, 10> LargePowersOfTen = {
    0xBEBC200000000000p-37L,  // 10^8
    0x8E1BC9BF04000000p-10L,  // 10^16
    0x9DC5ADA82B70B59Ep43L,   // 10^32
    0xC2781F49FFCFA6D5p149L,  // 10^64
    0x93BA47C980E98CE0p362L,  // 10^128
    0xAA7EEBFB9DF9DE8Ep787L,  // 10^256
    0xE319A0AEA60E91C7p1637L,  // 10^512
    0xC976758681750C17p3338L,  // 10^1024
    0x9E8B3B5DC53D5DE5p6740L,  // 10^2048
    0xC46052028A20979Bp13543L,  // 10^4096
};

}  // namespace velmora
