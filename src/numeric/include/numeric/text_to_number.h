// Text to number: the fixed scan and the power-of-ten scaling (powers_of_ten.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "numeric/decimal_mark.h"
#include "numeric/extended.h"
#include "numeric/six_byte_real.h"

namespace velmora {

// Characters examined of a text; the rest takes no part in the conversion.
constexpr int kScanLimit = 63;

// Scans a zero-terminated run of at most 63 characters. True and Value set when it is a
// number; false and Value untouched otherwise. Raises nothing; its flags stay inside it.
bool ScanNumber(const char32_t* chars, Extended& value);
// The same on UTF-8 text (zero-terminated; only its first 63 characters are examined).
bool ScanNumber(const char* chars, Extended& value);

// Converts a UTF-8 field text (read as its first 255 characters) to an extended value, or
// raises EConvertError with "'<text>' is not a valid floating point value".
Extended TextToNumber(std::string_view text, NumberOptions options);
inline Extended TextToNumber(std::string_view text) { return TextToNumber(text, ProgramNumberOptions()); }

// A text stored as a six-byte real: ExtendedToSixByte(TextToNumber(text)), straight from
// the scanned value's fields. Raises EConvertError, or EOverflow when the value is beyond
// the six-byte range.
SixByteReal TextToSixByte(std::string_view text, NumberOptions options);
inline SixByteReal TextToSixByte(std::string_view text) { return TextToSixByte(text, ProgramNumberOptions()); }

// What TextToSixByte comes to, for a caller that takes a fault as a value instead of an
// error: the value into out on Read, out untouched otherwise.
enum class TextReading : std::uint8_t { Read, NotANumber, Overflow };
TextReading ReadSixByte(std::string_view text, NumberOptions options, SixByteReal& out);

}  // namespace velmora
