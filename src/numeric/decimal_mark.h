// The user's decimal mark, read once at start-up and used to read and write numbers.
#pragma once

namespace velmora {

// One character (a Unicode code point); "." until ReadDecimalMark has run.
extern char32_t DecimalMark;

// Sets DecimalMark from the decimal point of the user's numeric locale (LC_NUMERIC as the
// C library resolves it from the environment), taking its first character, or "." when
// the locale gives none. The process's own locale is left as it is.
void ReadDecimalMark();

}  // namespace velmora
