// The user's decimal mark, read once at start-up and used to read and write numbers.
#pragma once

namespace velmora {

// One character (a Unicode code point); "." until ReadDecimalMark has run.
extern char32_t DecimalMark;

// What a conversion is told by its caller rather than reading behind its back: the decimal
// mark it reads and writes. The forms of the conversions and of the solve command that take
// none pass the program-wide DecimalMark.
struct NumberOptions {
  char32_t DecimalMark = U'.';
};

// The options of the program-wide setting.
inline NumberOptions ProgramNumberOptions() { return {DecimalMark}; }

// Sets DecimalMark from the user's own setting, taking its first character, or "." when
// the setting gives none: on Windows the decimal symbol of the user's regional settings,
// elsewhere the decimal point of the user's numeric locale (LC_NUMERIC as the C library
// resolves it from the environment). The process's own locale is left as it is.
void ReadDecimalMark();

}  // namespace velmora
