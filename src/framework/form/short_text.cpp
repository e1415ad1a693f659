/*
 * Steps through the text by code point to find where the view ends; an unpaired surrogate counts
 * as one character.
 */
#include "short_text.h"

namespace velmora::framework {

QStringView FirstCharacters(QStringView text, qsizetype count) {
  qsizetype end = 0;
  for (qsizetype taken = 0; taken < count && end < text.size(); ++taken) {
    const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                      text.at(end + 1).isLowSurrogate();
    end += pair ? 2 : 1;
  }
  return text.first(end);
}

}  // namespace velmora::framework
