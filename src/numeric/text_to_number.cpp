#include "numeric/text_to_number.h"

#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

#include "numeric/decimal_mark.h"
#include "numeric/errors.h"
#include "exact_rounding.h"
#include "numeric/extended_arithmetic.h"
#include "powers_of_ten.h"
#include "numeric/six_byte_real.h"
#include "numeric/utf8.h"

namespace velmora {

namespace {

// The scan reads either the characters of a text as code points or, for the common text
// of ASCII characters alone, its bytes as they stand. Past the end it reads the terminator,
// 0; a zero character inside the text reads the same, so only the position tells the end.
template <typename CharT>
struct Cursor {
  const CharT* At;
  const CharT* End;
  char32_t Peek() const { return At != End ? static_cast<char32_t>(static_cast<std::make_unsigned_t<CharT>>(*At)) : 0; }
  unsigned DigitValue() const { return static_cast<unsigned>(Peek() - U'0'); }  // 10 and up: no digit
};

// What the scan reads of a text, before any arithmetic but the exact gathering of a short
// mantissa.
template <typename CharT>
struct ScannedNumber {
  bool Negative;
  const CharT* IntegerDigits;
  int IntegerCount;
  const CharT* FractionDigits;
  int FractionCount;  // F: digits after the decimal mark, trailing zeros included
  int Exponent;       // X: at most 4999 in magnitude
  // The digits as an integer; exact while there are at most 19 of them (below 10^19 < 2^64).
  std::uint64_t Digits;
};
constexpr int kExactDigits = 19;
// The largest exponent a number may have, and the value from which one more digit of the
// exponent would take it past that: the scan stops taking digits there.
constexpr int kLargestExponent = 4999;
constexpr int kExponentStop = kLargestExponent / 10 + 1;

// Eight bytes of a text as one word, the first byte lowest, and whether all eight are
// digits: each byte from "0" to "9" has 3 in its high half, and adding 6 keeps it so.
inline bool EightDigitsAt(const char* at, std::uint64_t& word) {
  std::memcpy(&word, at, 8);
  constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0ull;
  return ((word & kHighHalves) | (((word + 0x0606060606060606ull) & kHighHalves) >> 4)) == 0x3333333333333333ull;
}

// The value of eight digit bytes: pairs, then fours, then all eight, by multiplications in
// lanes that cannot carry into each other.
inline std::uint64_t EightDigitsValue(std::uint64_t word) {
  word -= 0x3030303030303030ull;
  word = word * 10 + (word >> 8);  // two-digit values in every other byte
  constexpr std::uint64_t kPairs = 0x000000FF000000FFull;
  constexpr std::uint64_t kHundredsAndMillions = 100 + (1000000ull << 32);
  constexpr std::uint64_t kOnesAndTenThousands = 1 + (10000ull << 32);
  return (((word & kPairs) * kHundredsAndMillions) + (((word >> 16) & kPairs) * kOnesAndTenThousands)) >> 32;
}

// A run of digits taken into digits (exactly while there are at most 19 of all), eight at a
// time where eight bytes of the text are at hand.
template <typename CharT>
[[gnu::always_inline]] inline void TakeDigits(Cursor<CharT>& c, std::uint64_t& digits) {
  if constexpr (std::is_same_v<CharT, char> && std::endian::native == std::endian::little) {
    std::uint64_t word;
    while (c.End - c.At >= 8 && EightDigitsAt(c.At, word)) {
      digits = digits * 100000000 + EightDigitsValue(word);
      c.At += 8;
    }
  }
  for (unsigned d; (d = c.DigitValue()) < 10; ++c.At) digits = digits * 10 + d;
}

// The form of a number: spaces, an optional sign, digits with at most one decimal mark
// (at least one digit or the mark), an optional exponent, spaces, and the end.
template <typename CharT>
[[gnu::always_inline]] inline bool ReadForm(Cursor<CharT> c, char32_t mark, ScannedNumber<CharT>& n) {
  while (c.Peek() == U' ') ++c.At;
  const char32_t sign = c.Peek();
  if (sign == U'+' || sign == U'-') ++c.At;
  n.Negative = sign == U'-';
  const CharT* const mantissaStart = c.At;

  std::uint64_t digits = 0;
  n.IntegerDigits = c.At;
  TakeDigits(c, digits);
  n.IntegerCount = static_cast<int>(c.At - n.IntegerDigits);
  n.FractionDigits = c.At;
  n.FractionCount = 0;
  if (c.Peek() == mark && mark != 0) {
    n.FractionDigits = ++c.At;
    TakeDigits(c, digits);
    n.FractionCount = static_cast<int>(c.At - n.FractionDigits);
  }
  if (c.At == mantissaStart) return false;
  n.Digits = digits;

  n.Exponent = 0;
  if (c.Peek() == U'E' || c.Peek() == U'e') {
    ++c.At;
    const char32_t exponentSign = c.Peek();
    if (exponentSign == U'+' || exponentSign == U'-') ++c.At;
    for (unsigned d; (d = c.DigitValue()) < 10;) {
      ++c.At;
      n.Exponent = n.Exponent * 10 + static_cast<int>(d);
      if (n.Exponent >= kExponentStop) break;  // a further digit passes the largest: not a number
    }
    if (exponentSign == U'-') n.Exponent = -n.Exponent;
  }
  while (c.Peek() == U' ') ++c.At;
  return c.At == c.End;
}

// The mantissa M of more than 19 digits, every digit taken by M ← round(round(M × 10) + d):
// as an integer while it stays below 2^64, where every step is exact, then rounded at each
// step. False for zero.
template <typename CharT>
[[gnu::noinline]] bool GatherLongMantissa(const ScannedNumber<CharT>& n, exact::Binary& m) {
  // small × 10 + d fits in 64 bits exactly when small is below the largest's tenth, or equal
  // to it with d at most the largest's last digit.
  constexpr std::uint64_t kTenthOfLargest = std::numeric_limits<std::uint64_t>::max() / 10;
  constexpr unsigned kLastDigitOfLargest = std::numeric_limits<std::uint64_t>::max() % 10;
  std::uint64_t small = 0;
  bool rounded = false;
  const auto take = [&](const CharT* digits, int count) {
    for (int k = 0; k < count; ++k) {
      const unsigned d = static_cast<unsigned>(digits[k] - '0');
      if (rounded) {
        m = exact::AppendDigit(m, d);
      } else if (small < kTenthOfLargest || (small == kTenthOfLargest && d <= kLastDigitOfLargest)) {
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

// The mantissa M; up to 19 digits it is the integer the form has gathered. False for zero.
template <typename CharT>
[[gnu::always_inline]] inline bool GatherMantissa(const ScannedNumber<CharT>& n, exact::Binary& m) {
  if (n.IntegerCount + n.FractionCount > kExactDigits) return GatherLongMantissa(n, m);
  if (n.Digits == 0) return false;
  m = exact::FromInteger(n.Digits);
  return true;
}

// Scalings beyond 10^±56, by the scaling's own operations; a result beyond the extended
// range, which reads as infinity, is not a number.
[[gnu::noinline]] bool ScaleByOperations(exact::Binary m, int e, bool negative, ExtendedFields& value) {
  FloatFlags flags = 0;
  Extended result = ScalePowerOfTen(exact::ToExtended(m), e, flags);
  if (negative) result = ext::Negate(result);
  if (flags & (kFlagInvalid | kFlagOverflow)) return false;
  value = SplitExtended(result);
  return true;
}

// The value of a scanned number: the mantissa scaled by 10^(X − F), then the sign. Scalings
// up to 10^±56 are one rounded product or quotient done in integers.
template <typename CharT>
[[gnu::always_inline]] inline bool ValueOf(const ScannedNumber<CharT>& n, ExtendedFields& value) {
  exact::Binary m;
  if (!GatherMantissa(n, m)) {
    value = {n.Negative, 0, 0};  // zero, whatever the exponent
    return true;
  }
  const int e = n.Exponent - n.FractionCount;
  exact::Binary scaled;
  if (!exact::Scale(m, e, scaled)) return ScaleByOperations(m, e, n.Negative, value);
  value = exact::BinaryFields(scaled, n.Negative);
  return true;
}

template <typename CharT>
[[gnu::always_inline]] inline bool Scan(const CharT* chars, std::size_t length, char32_t mark, ExtendedFields& value) {
  ScannedNumber<CharT> n;
  return ReadForm(Cursor<CharT>{chars, chars + length}, mark, n) && ValueOf(n, value);
}

// The work buffer: the first 63 characters of a text, zero-terminated; a zero character
// inside the text is kept from reading as its end. Returns the number of characters.
std::size_t DecodeExamined(std::string_view text, char32_t (&buffer)[kScanLimit + 1]) {
  std::size_t pos = 0, n = 0;
  while (n < kScanLimit && pos < text.size()) {
    const char32_t c = utf8::Decode(text, pos);
    buffer[n++] = c == 0 ? utf8::kReplacement : c;
  }
  buffer[n] = 0;
  return n;
}

// Kept out of line, so that its work buffer does not weigh on the common scan of ASCII.
[[gnu::noinline]] bool ScanCharacters(std::string_view text, char32_t mark, ExtendedFields& value) {
  char32_t buffer[kScanLimit + 1];
  const std::size_t n = DecodeExamined(text, buffer);
  return Scan(buffer, n, mark, value);
}

[[gnu::always_inline]] inline bool ScanText(std::string_view text, char32_t mark, ExtendedFields& value) {
  // A text's first 63 bytes read the same as bytes or as characters when the mark is
  // ASCII: a byte from 0x80 up belongs to a character outside ASCII, which fails the scan
  // where it stands either way, and a scan that succeeds saw only ASCII, so its 63 bytes
  // are 63 characters. Otherwise the characters are decoded.
  if (mark < 0x80) return Scan(text.data(), text.size() < kScanLimit ? text.size() : kScanLimit, mark, value);
  return ScanCharacters(text, mark, value);
}

[[noreturn, gnu::noinline]] void RaiseNotANumber(std::string_view text) { throw EConvertError::NotANumber(text); }

[[gnu::always_inline]] inline ExtendedFields TextToFields(std::string_view text, NumberOptions options) {
  ExtendedFields value;
  if (!ScanText(text, options.DecimalMark, value)) RaiseNotANumber(text);
  return value;
}

}  // namespace

bool ScanNumber(const char32_t* chars, Extended& value) {
  ExtendedFields fields;
  std::size_t length = 0;
  while (chars[length] != 0) ++length;
  if (!Scan(chars, length, DecimalMark, fields)) return false;
  value = JoinExtended(fields);
  return true;
}

bool ScanNumber(const char* chars, Extended& value) {
  char32_t buffer[kScanLimit + 1];
  const std::size_t n = DecodeExamined(chars, buffer);
  ExtendedFields fields;
  if (!Scan(buffer, n, DecimalMark, fields)) return false;
  value = JoinExtended(fields);
  return true;
}

Extended TextToNumber(std::string_view text, NumberOptions options) { return JoinExtended(TextToFields(text, options)); }

SixByteReal TextToSixByte(std::string_view text, NumberOptions options) {
  return detail::FieldsToSixByte(TextToFields(text, options));
}

TextReading ReadSixByte(std::string_view text, NumberOptions options, SixByteReal& out) {
  ExtendedFields value;
  if (!ScanText(text, options.DecimalMark, value)) return TextReading::NotANumber;
  return detail::FieldsToSixByteInRange(value, out) ? TextReading::Read : TextReading::Overflow;
}

}  // namespace velmora
