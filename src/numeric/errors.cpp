/*
 * Builds the texts of the numeric errors: a conversion error that quotes the offending text and
 * records where the quote lies in the message, and fixed messages looked up by id. Both take the
 * conversion wording from one template, so the two cannot drift apart.
 */
#include "numeric/errors.h"

#include <algorithm>

#include "numeric/short_text.h"

namespace velmora {

namespace {

// The message of a text that is not a number, and its parts around the quoted text.
constexpr std::string_view kInvalidFloatValue = "'%s' is not a valid floating point value";
constexpr std::size_t kQuotePlace = kInvalidFloatValue.find("%s");
constexpr std::string_view kBeforeQuote = kInvalidFloatValue.substr(0, kQuotePlace);
// The 2 skips "%s" itself: it stands at index 1, so the part before is a single quote mark and the
// part after starts with the closing one.
constexpr std::string_view kAfterQuote = kInvalidFloatValue.substr(kQuotePlace + 2);

}  // namespace

EConvertError EConvertError::NotANumber(std::string_view text) {
  const std::string quoted = ShortText(text);
  std::string message;
  message.reserve(kBeforeQuote.size() + quoted.size() + kAfterQuote.size());
  message += kBeforeQuote;
  message += quoted;
  message += kAfterQuote;
  // Shortening the whole message may cut into the quote, so the recorded length is capped by what
  // remains after begin; the subtraction relies on the message keeping at least its opening quote
  // mark.
  message = ShortText(message);
  const std::size_t begin = kBeforeQuote.size();
  const std::size_t length = std::min(quoted.size(), message.size() - begin);
  return EConvertError(std::move(message), begin, length);
}

const char* LoadString(StringId id) {
  switch (id) {
    case StringId::InvalidFloatValue:
      // The view spans a whole string literal, so data() ends in a terminator; "%s" is returned
      // unfilled.
      return kInvalidFloatValue.data();
    case StringId::InvalidOp:
      return "Invalid floating point operation";
    case StringId::ZeroDivide:
      return "Floating point division by zero";
    case StringId::Overflow:
      return "Floating point overflow";
    case StringId::Underflow:
      return "Floating point underflow";
  }
  return "";
}

}  // namespace velmora
