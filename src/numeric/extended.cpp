#include "numeric/extended.h"

#include <cstring>

namespace velmora {

// The 80-bit value occupies the first ten bytes of a long double: significand (8 bytes,
// little-endian), then sign and exponent (2 bytes).
ExtendedFields SplitExtended(Extended value) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &value, sizeof bytes);
  ExtendedFields fields{};
  std::memcpy(&fields.Significand, bytes, 8);
  std::uint16_t top;
  std::memcpy(&top, bytes + 8, 2);
  fields.Negative = (top & 0x8000) != 0;
  fields.BiasedExponent = top & 0x7FFF;
  return fields;
}

Extended JoinExtended(ExtendedFields fields) {
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &fields.Significand, 8);
  const std::uint16_t top =
      static_cast<std::uint16_t>((fields.BiasedExponent & 0x7FFF) | (fields.Negative ? 0x8000 : 0));
  std::memcpy(bytes + 8, &top, 2);
  Extended value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace velmora
