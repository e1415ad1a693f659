// The text of a decimal number from its digits: the point after the first `point` digits
// (none when that is all of them) and the exponent, as in "12.345e-6".
#pragma once

#include <cstddef>
#include <string>

namespace velmora::testing {

// Built by appending only: g++ 12 at -O2 and above reports a false overlap (-Wrestrict)
// inside std::string for an insert into the middle or a prepended literal.
inline std::string DecimalText(const std::string& digits, int point, int exponent) {
  const auto split = static_cast<std::size_t>(point);
  std::string text(digits, 0, split);
  if (split < digits.size()) {
    text += '.';
    text.append(digits, split);
  }
  text += 'e';
  text += std::to_string(exponent);
  return text;
}

}  // namespace velmora::testing
