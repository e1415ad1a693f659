#include "numeric/six_byte_real.h"

#include <bit>
#include <cstring>

#include "numeric/errors.h"
#include "numeric/six_byte_fields.h"

namespace velmora {

namespace {
// Six-byte exponent bias 129 against the extended bias 16383.
constexpr int kExponentOffset = kExtendedBias - 129;  // 16254

// The six bytes as one 48-bit word, byte 0 lowest: the exponent in bits 0 to 7, the
// fraction in bits 8 to 46, the sign in bit 47. Moved in one piece, so that the bytes are
// never stored one by one and read back at once (which stalls the processor).
std::uint64_t WordOf(const SixByteReal& value) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, value.Bytes.data(), 6);
  } else {
    for (int i = 0; i < 6; ++i) word |= std::uint64_t{value.Bytes[static_cast<std::size_t>(i)]} << (8 * i);
  }
  return word;
}

SixByteReal FromWord(std::uint64_t word) {
  SixByteReal r;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(r.Bytes.data(), &word, 6);
  } else {
    for (int i = 0; i < 6; ++i) r.Bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(word >> (8 * i));
  }
  return r;
}

[[noreturn]] void RaiseOverflow() { throw EOverflow(LoadString(StringId::Overflow)); }

}  // namespace

Extended SixByteToExtended(SixByteReal value) { return JoinExtended(detail::SixByteToFields(value)); }

SixByteReal ExtendedToSixByte(Extended value) { return detail::FieldsToSixByte(SplitExtended(value)); }

ExtendedFields detail::SixByteToFields(SixByteReal value) {
  const std::uint64_t word = WordOf(value);
  const unsigned exponent = word & 0xFF;
  if (exponent == 0) return {false, 0, 0};
  const std::uint64_t fraction = (word >> 8) & 0x7FFFFFFFFFull;
  return {
      .Negative = ((word >> 47) & 1) != 0,
      .BiasedExponent = static_cast<std::uint16_t>(exponent + kExponentOffset),
      .Significand = (std::uint64_t{1} << 63) | (fraction << 24),
  };
}

SixByteReal detail::FieldsToSixByte(ExtendedFields f) {
  int biased = f.BiasedExponent;
  // An encoding without its integer bit (never produced by arithmetic) is read for the
  // value it stands for.
  if (biased != 0 && biased != kExtendedExponentMask && (f.Significand >> 63) == 0) {
    if (f.Significand == 0) return SixByteReal{};
    const int shift = std::countl_zero(f.Significand);
    f.Significand <<= shift;
    biased -= shift;
  }
  if (biased <= kExponentOffset) return SixByteReal{};
  int e = biased - kExponentOffset;
  if (e >= 256) RaiseOverflow();

  std::uint64_t k = f.Significand >> 24;  // 40 bits, the integer bit included
  if (f.Significand & (std::uint64_t{1} << 23)) ++k;  // ties away from zero
  if (k == (std::uint64_t{1} << 40)) {
    k = std::uint64_t{1} << 39;
    if (++e == 256) RaiseOverflow();
  }
  const std::uint64_t fraction = k - (std::uint64_t{1} << 39);
  return FromWord(static_cast<std::uint64_t>(e) | (fraction << 8) | (std::uint64_t{f.Negative} << 47));
}

}  // namespace velmora
