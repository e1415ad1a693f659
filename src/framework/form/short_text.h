// Short texts: the program reads a field, and the error report quotes a message, as at most
// kShortTextLength characters, the one limit of numeric/short_text.h. A character is a code
// point: a surrogate pair counts once and is never cut in two.
#pragma once

#include <QStringView>

#include "numeric/short_text.h"

namespace velmora::framework {

// The first `count` characters of text, as a view into it: nothing is copied.
QStringView FirstCharacters(QStringView text, qsizetype count);

}  // namespace velmora::framework
