#include "numeric/text_to_number.h"

#include <cstring>
#include <limits>
#include <type_traits>

#include "numeric/decimal_mark.h"
#include "numeric/errors.h"
#include "numeric/exact_rounding.h"
#include "numeric/utf8.h"
#include "numeric/x87.h"

namespace velmora {

namespace {

// A short text holds at most 255 characters; a longer field text is read as its first 255.
constexpr std::size_t kShortTextLimit = 255;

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
// (at least one digit or the mark), an optional exponent, spaces, and the end.
template <typename CharT>
bool ReadForm(const CharT* c, ScannedNumber<CharT>& n) {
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
  return At(c, i) == 0;
}

// Gathers the mantissa digits as an integer while they form a number below 2^64, where
// every step M ← round(round(M × 10) + d) is exact.
template <typename CharT>
bool GatherExactly(const ScannedNumber<CharT>& n, std::uint64_t& m) {
  m = 0;
  // Nineteen digits stay below 10^19 < 2^64; only longer mantissas need the test.
  const bool mayOverflow = n.IntegerCount + n.FractionCount > 19;
  const auto take = [&m, mayOverflow](const CharT* digits, int count) {
    for (int k = 0; k < count; ++k) {
      const unsigned d = static_cast<unsigned>(digits[k] - '0');
      if (mayOverflow && m > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
      m = m * 10 + d;
    }
    return true;
  };
  return take(n.IntegerDigits, n.IntegerCount) && take(n.FractionDigits, n.FractionCount);
}

// The common case without the unit: a mantissa below 2^64 scaled by at most 10^56, the
// power as the scaling builds it (exact up to 10^27) and one rounded product or quotient.
bool ScaleExactly(std::uint64_t m, int e, bool negative, ExtendedFields& value) {
  if (m == 0 || e == 0) {
    value = exact::IntegerFields(m, negative);
    return true;
  }
  const int k = e < 0 ? -e : e;
  if (k > exact::kLargestTabledPower) return false;
  const exact::Binary power = exact::ScaledPowerOfTen(k);
  exact::Binary scaled = e > 0 ? exact::RoundProduct(m, power.Significand) : exact::RoundQuotient(m, power.Significand);
  scaled.Exponent += e > 0 ? power.Exponent : -power.Exponent;
  value = exact::BinaryFields(scaled, negative);
  return true;
}

// Every other number, digit by digit on the unit under the conversion settings.
template <typename CharT>
bool ScanOnTheUnit(const ScannedNumber<CharT>& n, ExtendedFields& value) {
  const x87::ConversionSettings settings;
  Extended m = 0.0L;
  const auto take = [&m](const CharT* digits, int count) {
    for (int k = 0; k < count; ++k)
      m = x87::Add(x87::Multiply(m, 10.0L), static_cast<Extended>(digits[k] - '0'));
  };
  take(n.IntegerDigits, n.IntegerCount);
  take(n.FractionDigits, n.FractionCount);
  Extended result = ScalePowerOfTen(m, n.Exponent - n.FractionCount);
  if (n.Negative) result = -result;
  // A result beyond the extended range reads as infinity: not a number.
  if (x87::StoreStatusWord() & (x87::kInvalidFlag | x87::kOverflowFlag)) return false;
  value = SplitExtended(result);
  return true;
}

template <typename CharT>
bool Scan(const CharT* chars, ExtendedFields& value) {
  ScannedNumber<CharT> n;
  if (!ReadForm(chars, n)) return false;
  std::uint64_t m;
  if (GatherExactly(n, m) && ScaleExactly(m, n.Exponent - n.FractionCount, n.Negative, value)) return true;
  return ScanOnTheUnit(n, value);
}

}  // namespace

bool ScanNumber(const char32_t* chars, Extended& value) {
  ExtendedFields fields;
  if (!Scan(chars, fields)) return false;
  value = JoinExtended(fields);
  return true;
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

Extended TextToNumber(std::string_view text) { return JoinExtended(detail::TextToFields(text)); }

ExtendedFields detail::TextToFields(std::string_view text) {
  // The work buffer holds the first 63 characters, zero-terminated. A text whose first 63
  // bytes hold no zero reads the same as bytes or as characters when the mark is ASCII: a
  // byte from 0x80 up belongs to a character outside ASCII, which fails the scan where it
  // stands either way, and a scan that succeeds saw only ASCII, so its 63 bytes are 63
  // characters. Otherwise the characters are decoded, a zero among them kept from ending
  // the text early.
  ExtendedFields value;
  const std::size_t examined = text.size() < kScanLimit ? text.size() : kScanLimit;
  const std::string_view head = text.substr(0, examined);
  if (DecimalMark < 0x80 && head.find('\0') == std::string_view::npos) {
    char bytes[kScanLimit + 1];
    head.copy(bytes, examined);
    bytes[examined] = 0;
    if (Scan(bytes, value)) return value;
  } else {
    char32_t buffer[kScanLimit + 1];
    std::size_t pos = 0;
    int n = 0;
    while (n < kScanLimit && pos < text.size()) {
      const char32_t c = utf8::Decode(text, pos);
      buffer[n++] = c == 0 ? utf8::kReplacement : c;
    }
    buffer[n] = 0;
    if (Scan(buffer, value)) return value;
  }

  // The message quotes the whole text as read (up to 255 characters) and is itself cut to
  // 255 characters, never inside one.
  std::string message;
  message += '\'';
  message += utf8::FirstCharacters(text, kShortTextLimit);
  message += LoadString(StringId::InvalidFloatValue) + 3;  // the part after "'%s"
  throw EConvertError(utf8::FirstCharacters(message, kShortTextLimit));
}

}  // namespace velmora
