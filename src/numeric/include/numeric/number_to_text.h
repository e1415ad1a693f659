// Number to text: 15 significant digits in the general layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "numeric/extended.h"
#include "numeric/six_byte_real.h"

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
// integer, half-up rounding at the 16th digit. Every flag of its arithmetic stays inside.
DecimalForm MakeDecimalForm(Extended value);

// Lays out the digits: plain notation for exponents -3 to 15, otherwise scientific with "E".
std::string FormatGeneral(const DecimalForm& form, char32_t mark);

// FormatGeneral(MakeDecimalForm(value), DecimalMark), as UTF-8.
std::string NumberToText(Extended value);

// Room that WriteNumberText needs.
constexpr std::size_t kNumberTextCapacity = 48;
// NumberToText(value) written to out, which has room for kNumberTextCapacity bytes; returns
// its length. Allocates nothing.
std::size_t WriteNumberText(Extended value, char* out);

// A six-byte real written as text, NumberToText(SixByteToExtended(value)), into text's own
// storage (a run of solves keeps reusing it).
void SixByteToText(SixByteReal value, std::string& text);

}  // namespace velmora
