// Number to text: 15 significant digits in the general layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "numeric/extended.h"

namespace velmora {

// The significant digits of a value: magnitude = 0.D1D2...Dn × 10^Exponent.
struct DecimalForm {
  std::int16_t Exponent = 0;
  bool Negative = false;
  // Up to 18 digit characters and a terminating zero; empty for zero. After rounding,
  // 1 to 15 digits, neither the first nor the last of them "0".
  std::array<char, 19> Digits{};
};

// The digits by the fixed method: first guess of the exponent, scaling, an 18-digit
// integer, half-up rounding at the 16th digit. Runs under its own x87 settings and
// restores the caller's.
DecimalForm MakeDecimalForm(Extended value);
DecimalForm MakeDecimalForm(const ExtendedFields& fields);

// Lays out the digits: plain notation for exponents -3 to 15, otherwise scientific with "E".
std::string FormatGeneral(const DecimalForm& form, char32_t mark);

// FormatGeneral(MakeDecimalForm(value), DecimalMark), as UTF-8.
std::string NumberToText(Extended value);

}  // namespace velmora

namespace velmora::detail {
// The digit method carried out wholly on the x87 unit: the reference that the integer
// arithmetic used for six-byte values is checked against.
DecimalForm MakeDecimalFormOnTheUnit(Extended value);
// NumberToText on the bit fields of the value, as a string or written to out.
constexpr std::size_t kMaxNumberText = 48;
std::string NumberToText(const ExtendedFields& fields);
std::size_t WriteNumberText(const ExtendedFields& fields, char* out);
}  // namespace velmora::detail
