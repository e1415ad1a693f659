#include "numeric/decimal_mark.h"

#include <langinfo.h>
#include <locale.h>

#include <string_view>

#include "numeric/utf8.h"

namespace velmora {

char32_t DecimalMark = U'.';

void ReadDecimalMark() {
  DecimalMark = U'.';
  // A locale object of its own, so the process's locale (and everything that formats
  // through it) stays as it is.
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return;
  const char* point = nl_langinfo_l(RADIXCHAR, numeric);
  if (point != nullptr && point[0] != '\0') {
    const std::string_view text(point);
    std::size_t pos = 0;
    const char32_t c = utf8::Decode(text, pos);
    if (c != utf8::kReplacement) DecimalMark = c;
  }
  freelocale(numeric);
}

}  // namespace velmora
