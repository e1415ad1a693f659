#include "numeric/decimal_mark.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

#include <string_view>

#include "numeric/utf8.h"

namespace velmora {

char32_t DecimalMark = U'.';

namespace {

#ifdef _WIN32

// The first character of the user's decimal symbol, from UTF-16 (a pair of surrogates is
// one character), or "." when there is none.
char32_t UserDecimalMark() {
  wchar_t symbol[8] = {};  // the setting holds at most four characters and the terminator
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, symbol, 8) == 0 || symbol[0] == 0) return U'.';
  const char32_t first = static_cast<char16_t>(symbol[0]);
  if (first >= 0xD800 && first <= 0xDBFF) {
    const char32_t second = static_cast<char16_t>(symbol[1]);
    if (second < 0xDC00 || second > 0xDFFF) return U'.';
    return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
  }
  if (first >= 0xDC00 && first <= 0xDFFF) return U'.';
  return first;
}

#else

// The first character of the numeric locale's decimal point, or "." when there is none.
char32_t UserDecimalMark() {
  // A locale object of its own, so the process's locale (and everything that formats
  // through it) stays as it is.
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return U'.';
  char32_t mark = U'.';
  const char* point = nl_langinfo_l(RADIXCHAR, numeric);
  if (point != nullptr && point[0] != '\0') {
    const std::string_view text(point);
    std::size_t pos = 0;
    const char32_t c = utf8::Decode(text, pos);
    if (c != utf8::kReplacement) mark = c;
  }
  freelocale(numeric);
  return mark;
}

#endif

}  // namespace

void ReadDecimalMark() { DecimalMark = UserDecimalMark(); }

}  // namespace velmora
