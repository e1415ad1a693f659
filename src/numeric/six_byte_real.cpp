#include "numeric/six_byte_real.h"

#include <bit>

#include "numeric/errors.h"
#include "numeric/six_byte_fields.h"

namespace velmora {

namespace {
// Six-byte exponent bias 129 against the extended bias 16383.
constexpr int kExponentOffset = kExtendedBias - 129;  // 16254
}  // namespace

Extended SixByteToExtended(SixByteReal value) { return JoinExtended(detail::SixByteToFields(value)); }

SixByteReal ExtendedToSixByte(Extended value) { return detail::FieldsToSixByte(SplitExtended(value)); }

ExtendedFields detail::SixByteToFields(SixByteReal value) {
  const auto& b = value.Bytes;
  if (b[0] == 0) return {false, 0, 0};
  const std::uint64_t fraction = (std::uint64_t{b[5] & 0x7Fu} << 32) | (std::uint64_t{b[4]} << 24) |
                                 (std::uint64_t{b[3]} << 16) | (std::uint64_t{b[2]} << 8) | b[1];
  return {
      .Negative = (b[5] & 0x80) != 0,
      .BiasedExponent = static_cast<std::uint16_t>(b[0] + kExponentOffset),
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
  if (e >= 256) throw EOverflow(LoadString(StringId::Overflow));

  std::uint64_t k = f.Significand >> 24;  // 40 bits, the integer bit included
  if (f.Significand & (std::uint64_t{1} << 23)) ++k;  // ties away from zero
  if (k == (std::uint64_t{1} << 40)) {
    k = std::uint64_t{1} << 39;
    if (++e == 256) throw EOverflow(LoadString(StringId::Overflow));
  }
  const std::uint64_t fraction = k - (std::uint64_t{1} << 39);
  SixByteReal r;
  r.Bytes[0] = static_cast<std::uint8_t>(e);
  r.Bytes[1] = static_cast<std::uint8_t>(fraction);
  r.Bytes[2] = static_cast<std::uint8_t>(fraction >> 8);
  r.Bytes[3] = static_cast<std::uint8_t>(fraction >> 16);
  r.Bytes[4] = static_cast<std::uint8_t>(fraction >> 24);
  r.Bytes[5] = static_cast<std::uint8_t>(((fraction >> 32) & 0x7F) | (f.Negative ? 0x80 : 0));
  return r;
}

}  // namespace velmora
