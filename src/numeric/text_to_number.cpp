#include "numeric/text_to_number.h"

#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "numeric/decimal_mark.h"
#include "numeric/errors.h"
#include "numeric/exact_rounding.h"
#include "numeric/extended_arithmetic.h"
#include "numeric/powers_of_ten.h"
#include "numeric/short_text.h"
#include "numeric/six_byte_fields.h"
#include "numeric/utf8.h"

namespace velmora {

namespace {

// The scan reads either the characters of a text as code points or, for the common text
// of ASCII characters alone, its bytes as they stand.
template <typename CharT>
inline char32_t At(const CharT* c, std::size_t i) {
  return static_cast<char32_t>(static_cast<std::make_unsigned_t<CharT>>(c[i]));
}
inline bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// What the scan reads of a text, before any arithmetic.
template <typename CharT>
struct ScannedNumber {
  bool Negative;
  const CharT* IntegerDigits;
  int IntegerCount;
  const CharT* FractionDigits;
  int FractionCount;  // F: digits after the decimal mark, trailing zeros included
  int Exponent;       // X: at most 4999 in magnitude
};

// The form of a number: spaces, an optional sign, digits with at most one decimal mark
// (at least one digit or the mark), an optional exponent, spaces, and the end, which is
// the terminating zero at `length` (a zero character before it is not a number's).
template <typename CharT>
bool ReadForm(const CharT* c, std::size_t length, ScannedNumber<CharT>& n) {
  const char32_t mark = DecimalMark;
  std::size_t i = 0;
  while (At(c, i) == U' ') ++i;
  const char32_t sign = At(c, i);
  if (sign == U'+' || sign == U'-') ++i;
  n.Negative = sign == U'-';
  const std::size_t mantissaStart = i;

  n.IntegerDigits = c + i;
  while (IsDigit(At(c, i))) ++i;
  n.IntegerCount = static_cast<int>(c + i - n.IntegerDigits);
  n.FractionDigits = c + i;
  n.FractionCount = 0;
  if (At(c, i) == mark && mark != 0) {
    n.FractionDigits = c + ++i;
    while (IsDigit(At(c, i))) ++i;
    n.FractionCount = static_cast<int>(c + i - n.FractionDigits);
  }
  if (i == mantissaStart) return false;

  n.Exponent = 0;
  if (At(c, i) == U'E' || At(c, i) == U'e') {
    ++i;
    char32_t exponentSign = 0;
    if (At(c, i) == U'+' || At(c, i) == U'-') exponentSign = At(c, i++);
    while (IsDigit(At(c, i))) {
      n.Exponent = n.Exponent * 10 + static_cast<int>(At(c, i++) - U'0');
      if (n.Exponent >= 500) break;  // a further digit would pass 4999: the text is not a number
    }
    if (exponentSign == U'-') n.Exponent = -n.Exponent;
  }
  while (At(c, i) == U' ') ++i;
  return i == length;
}

// The mantissa M, every digit taken by M ← round(round(M × 10) + d): as an integer while
// it stays below 2^64, where every step is exact, then rounded at each step. False for zero.
template <typename CharT>
bool GatherMantissa(const ScannedNumber<CharT>& n, exact::Binary& m) {
  std::uint64_t small = 0;
  // Nineteen digits stay below 10^19 < 2^64; only longer mantissas need the test.
  if (n.IntegerCount + n.FractionCount <= 19) {
    for (int k = 0; k < n.IntegerCount; ++k) small = small * 10 + static_cast<unsigned>(n.IntegerDigits[k] - '0');
    for (int k = 0; k < n.FractionCount; ++k) small = small * 10 + static_cast<unsigned>(n.FractionDigits[k] - '0');
    if (small == 0) return false;
    m = exact::FromInteger(small);
    return true;
  }
  bool rounded = false;
  const auto take = [&](const CharT* digits, int count) {
    for (int k = 0; k < count; ++k) {
      const unsigned d = static_cast<unsigned>(digits[k] - '0');
      if (rounded) {
        m = exact::AppendDigit(m, d);
      } else if (small <= (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
        small = small * 10 + d;
      } else {
        m = exact::AppendDigit(exact::FromInteger(small), d);
        rounded = true;
      }
    }
  };
  take(n.IntegerDigits, n.IntegerCount);
  take(n.FractionDigits, n.FractionCount);
  if (rounded) return true;
  if (small == 0) return false;
  m = exact::FromInteger(small);
  return true;
}

// The value of a scanned number: the mantissa scaled by 10^(X − F), then the sign. Scalings
// up to 10^±56 are one rounded product or quotient done in integers; the others run the
// scaling's operations, and a result beyond the extended range, which reads as infinity,
// is not a number.
template <typename CharT>
bool ValueOf(const ScannedNumber<CharT>& n, ExtendedFields& value) {
  exact::Binary m;
  if (!GatherMantissa(n, m)) {
    value = {n.Negative, 0, 0};  // zero, whatever the exponent
    return true;
  }
  const int e = n.Exponent - n.FractionCount;
  exact::Binary scaled;
  if (exact::Scale(m, e, scaled)) {
    value = exact::BinaryFields(scaled, n.Negative);
    return true;
  }
  FloatFlags flags = 0;
  Extended result = ScalePowerOfTen(exact::ToExtended(m), e, flags);
  if (n.Negative) result = ext::Negate(result);
  if (flags & (kFlagInvalid | kFlagOverflow)) return false;
  value = SplitExtended(result);
  return true;
}

template <typename CharT>
bool Scan(const CharT* chars, std::size_t length, ExtendedFields& value) {
  ScannedNumber<CharT> n;
  return ReadForm(chars, length, n) && ValueOf(n, value);
}

// The work buffer: the first 63 characters of a text, zero-terminated; a zero character
// inside the text is kept from ending it early. Returns the number of characters.
std::size_t DecodeExamined(std::string_view text, char32_t (&buffer)[kScanLimit + 1]) {
  std::size_t pos = 0, n = 0;
  while (n < kScanLimit && pos < text.size()) {
    const char32_t c = utf8::Decode(text, pos);
    buffer[n++] = c == 0 ? utf8::kReplacement : c;
  }
  buffer[n] = 0;
  return n;
}

bool ScanText(std::string_view text, ExtendedFields& value) {
  // A text's first 63 bytes read the same as bytes or as characters when the mark is
  // ASCII: a byte from 0x80 up belongs to a character outside ASCII, which fails the scan
  // where it stands either way, and a scan that succeeds saw only ASCII, so its 63 bytes
  // are 63 characters. Otherwise the characters are decoded.
  if (DecimalMark < 0x80) {
    const std::size_t examined = text.size() < kScanLimit ? text.size() : kScanLimit;
    char bytes[kScanLimit + 1];
    if (examined != 0) std::memcpy(bytes, text.data(), examined);
    bytes[examined] = 0;
    return Scan(bytes, examined, value);
  }
  char32_t buffer[kScanLimit + 1];
  const std::size_t n = DecodeExamined(text, buffer);
  return Scan(buffer, n, value);
}

[[noreturn]] void RaiseNotANumber(std::string_view text) {
  // The message quotes the whole text as read (up to 255 characters) and is itself cut to
  // 255 characters, never inside one.
  std::string message;
  message += '\'';
  message += ShortText(text);
  message += LoadString(StringId::InvalidFloatValue) + 3;  // the part after "'%s"
  throw EConvertError(ShortText(message));
}

ExtendedFields TextToFields(std::string_view text) {
  ExtendedFields value;
  if (!ScanText(text, value)) RaiseNotANumber(text);
  return value;
}

}  // namespace

bool ScanNumber(const char32_t* chars, Extended& value) {
  ExtendedFields fields;
  std::size_t length = 0;
  while (chars[length] != 0) ++length;
  if (!Scan(chars, length, fields)) return false;
  value = JoinExtended(fields);
  return true;
}

bool ScanNumber(const char* chars, Extended& value) {
  char32_t buffer[kScanLimit + 1];
  const std::size_t n = DecodeExamined(chars, buffer);
  ExtendedFields fields;
  if (!Scan(buffer, n, fields)) return false;
  value = JoinExtended(fields);
  return true;
}

Extended TextToNumber(std::string_view text) { return JoinExtended(TextToFields(text)); }

SixByteReal TextToSixByte(std::string_view text) { return detail::FieldsToSixByte(TextToFields(text)); }

}  // namespace velmora
