#include "numeric/text_to_number.h"

#include <cstring>
#include <limits>

#include "numeric/decimal_mark.h"
#include "numeric/errors.h"
#include "numeric/utf8.h"
#include "numeric/x87.h"

namespace velmora {

namespace {

// A short text holds at most 255 characters; a longer field text is read as its first 255.
constexpr std::size_t kShortTextLimit = 255;

inline bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// An integer below 2^64 as an extended value, built from its bits so that no precision or
// rounding setting of the unit can touch it.
Extended ExactFromInteger(std::uint64_t m) {
  if (m == 0) return 0.0L;
  const int shift = __builtin_clzll(m);
  return JoinExtended({.Negative = false,
                       .BiasedExponent = static_cast<std::uint16_t>(kExtendedBias + 63 - shift),
                       .Significand = m << shift});
}

// The mantissa accumulator M ← round(round(M × 10) + d). While the digits read form a
// number below 2^64 every step is exact, so they are gathered as an integer; the first digit
// that would leave that range moves the accumulator to extended arithmetic, digit by digit.
class Accumulator {
 public:
  void TakeDigit(unsigned d) {
    if (!extended_) {
      if (integer_ <= (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
        integer_ = integer_ * 10 + d;
        return;
      }
      value_ = ExactFromInteger(integer_);
      extended_ = true;
    }
    value_ = x87::Add(x87::Multiply(value_, 10.0L), static_cast<Extended>(d));
  }
  Extended Value() const { return extended_ ? value_ : ExactFromInteger(integer_); }

 private:
  std::uint64_t integer_ = 0;
  Extended value_ = 0.0L;
  bool extended_ = false;
};

bool Scan(const char32_t* c, Extended& value) {
  const char32_t mark = DecimalMark;
  std::size_t i = 0;
  while (c[i] == U' ') ++i;
  const char32_t sign = c[i];
  if (sign == U'+' || sign == U'-') ++i;
  const std::size_t mantissaStart = i;

  Accumulator m;
  for (; IsDigit(c[i]); ++i) m.TakeDigit(static_cast<unsigned>(c[i] - U'0'));
  int fractionDigits = 0;
  if (c[i] == mark && mark != 0) {
    ++i;
    for (; IsDigit(c[i]); ++i, ++fractionDigits) m.TakeDigit(static_cast<unsigned>(c[i] - U'0'));
  }
  if (i == mantissaStart) return false;

  int exponent = 0;
  if (c[i] == U'E' || c[i] == U'e') {
    ++i;
    char32_t exponentSign = 0;
    if (c[i] == U'+' || c[i] == U'-') exponentSign = c[i++];
    while (IsDigit(c[i])) {
      exponent = exponent * 10 + static_cast<int>(c[i++] - U'0');
      if (exponent >= 500) break;  // a further digit would pass 4999: the text is not a number
    }
    if (exponentSign == U'-') exponent = -exponent;
  }
  while (c[i] == U' ') ++i;
  if (c[i] != 0) return false;

  Extended result = ScalePowerOfTen(m.Value(), exponent - fractionDigits);
  if (sign == U'-') result = -result;
  if (x87::StoreStatusWord() & (x87::kInvalidFlag | x87::kOverflowFlag)) return false;
  value = result;
  return true;
}

}  // namespace

bool ScanNumber(const char32_t* chars, Extended& value) {
  const x87::ConversionSettings settings;
  return Scan(chars, value);
}

bool ScanNumber(const char* chars, Extended& value) {
  char32_t buffer[kScanLimit + 1];
  const std::string_view text(chars);
  std::size_t pos = 0;
  int n = 0;
  while (n < kScanLimit && pos < text.size()) buffer[n++] = utf8::Decode(text, pos);
  buffer[n] = 0;
  return ScanNumber(buffer, value);
}

Extended TextToNumber(std::string_view text) {
  // The work buffer: the first 63 characters. A character outside ASCII can only ever be
  // the decimal mark; a zero character in the text must not end it early.
  char32_t buffer[kScanLimit + 1];
  std::size_t pos = 0;
  int n = 0;
  while (n < kScanLimit && pos < text.size()) {
    const char32_t c = utf8::Decode(text, pos);
    buffer[n++] = c == 0 ? utf8::kReplacement : c;
  }
  buffer[n] = 0;
  Extended value;
  if (ScanNumber(buffer, value)) return value;

  // The message quotes the whole text as read (up to 255 characters) and is itself cut to
  // 255 characters, never inside one.
  std::string message;
  message.reserve(text.size() + 48);
  message += '\'';
  message += utf8::FirstCharacters(text, kShortTextLimit);
  message += LoadString(StringId::InvalidFloatValue) + 3;  // the part after "'%s"
  throw EConvertError(utf8::FirstCharacters(message, kShortTextLimit));
}

}  // namespace velmora
