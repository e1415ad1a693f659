// Whether a character is punctuation (Unicode's general category P): a visible character
// that is neither a letter, a digit, a sign, a space, a mark nor a control.
#pragma once

namespace velmora::cli {

bool IsPunctuation(char32_t c);

}  // namespace velmora::cli
