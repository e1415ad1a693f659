// Number to text: 15 significant digits in the general layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "numeric/decimal_mark.h"
#include "numeric/extended.h"
#include "numeric/six_byte_real.h"

namespace velmora {

// The significant digits of a value: magnitude = 0.D1D2...Dn × 10^Exponent.
struct DecimalForm {
  std::int16_t Exponent = 0;
  bool Negative = false;
  // The shown digits, 1 to 15 of them, neither the first nor the last "0", and a
  // terminating zero; empty for zero. (Room for 18, the digits generated before rounding.)
  std::array<char, 19> Digits{};
};

// The digits by the fixed method: first guess of the exponent, scaling, an 18-digit
// integer, half-up rounding at the 16th digit. Every flag of its arithmetic stays inside.
DecimalForm MakeDecimalForm(Extended value);

// Lays out the digits: plain notation for exponents -3 to 15, otherwise scientific with "E".
std::string FormatGeneral(const DecimalForm& form, char32_t mark);

// FormatGeneral(MakeDecimalForm(value), options.DecimalMark), as UTF-8.
std::string NumberToText(Extended value, NumberOptions options);
inline std::string NumberToText(Extended value) { return NumberToText(value, ProgramNumberOptions()); }

// Room that WriteNumberText needs.
constexpr std::size_t kNumberTextCapacity = 48;
// NumberToText(value, options) written to out, which has room for kNumberTextCapacity
// bytes; returns its length. Allocates nothing.
std::size_t WriteNumberText(Extended value, char* out, NumberOptions options);
inline std::size_t WriteNumberText(Extended value, char* out) { return WriteNumberText(value, out, ProgramNumberOptions()); }

// A six-byte real written as text, NumberToText(SixByteToExtended(value), options), into
// text's own storage (a run of solves keeps reusing it).
void SixByteToText(SixByteReal value, std::string& text, NumberOptions options);
inline void SixByteToText(SixByteReal value, std::string& text) { SixByteToText(value, text, ProgramNumberOptions()); }

}  // namespace velmora
