// The x87 80-bit extended type, in which every calculation of Velmora is done.
#pragma once

#include <cfloat>
#include <cstdint>

#if !defined(__x86_64__) && !defined(__i386__)
#error "Velmora computes in x87 80-bit extended precision and needs an x86 target."
#endif
static_assert(LDBL_MANT_DIG == 64,
              "Velmora needs long double to be the x87 80-bit extended type (LDBL_MANT_DIG == 64).");

namespace velmora {

using Extended = long double;

// The three fields of an extended value: sign, 15-bit biased exponent, 64-bit significand
// with its explicit integer bit (bit 63).
struct ExtendedFields {
  bool Negative;
  std::uint16_t BiasedExponent;
  std::uint64_t Significand;
};

constexpr int kExtendedBias = 16383;

ExtendedFields SplitExtended(Extended value);
Extended JoinExtended(ExtendedFields fields);

}  // namespace velmora
