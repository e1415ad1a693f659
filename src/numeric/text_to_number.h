// Text to number: the fixed scan and the power-of-ten scaling.
#pragma once

#include <cstdint>
#include <string_view>

#include "numeric/extended.h"

namespace velmora {

// Characters examined of a text; the rest takes no part in the conversion.
constexpr int kScanLimit = 63;

// Scans a zero-terminated run of at most 63 characters. True and Value set when it is a
// number; false and Value untouched otherwise. Raises nothing; returns with the x87
// control word and exception flags it found.
bool ScanNumber(const char32_t* chars, Extended& value);
// The same on UTF-8 text (zero-terminated; only its first 63 characters are examined).
bool ScanNumber(const char* chars, Extended& value);

// Value × 10^e by the fixed order of rounded products and quotients (|e| ≤ 8192). Runs in
// whatever precision and rounding the caller set.
Extended ScalePowerOfTen(Extended value, int e);

// Converts a UTF-8 field text (read as its first 255 characters) to an extended value, or
// raises EConvertError with "'<text>' is not a valid floating point value".
Extended TextToNumber(std::string_view text);

namespace detail {
// TextToNumber's value as its bit fields, for callers that store it at once.
ExtendedFields TextToFields(std::string_view text);
}  // namespace detail

}  // namespace velmora
