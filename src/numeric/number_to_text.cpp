#include "numeric/number_to_text.h"

#include <cstring>

#include "numeric/decimal_mark.h"
#include "numeric/exact_rounding.h"
#include "numeric/extended_arithmetic.h"
#include "numeric/number_to_text_internal.h"
#include "numeric/powers_of_ten.h"
#include "numeric/six_byte_fields.h"
#include "numeric/utf8.h"

namespace velmora {

namespace {

constexpr int kShownDigits = 15;
constexpr int kGeneratedDigits = 18;
// The digits generated beyond those shown, 18 − 15, as the factor that drops them, and the
// value of the dropped digits from which the shown ones round up (a 16th digit of 5).
constexpr std::uint64_t kDroppedDigitsFactor = 1000;
constexpr std::uint64_t kRoundUpFrom = kDroppedDigitsFactor / 2;
constexpr std::uint64_t kScaledBound = 1000000000000000000ull;  // 10^18
constexpr std::uint64_t kShownBound = 1000000000000000ull;      // 10^15
constexpr Extended kScaledBoundValue = detail::ScaledSignificand(0xDE0B6B3A76400000, -4);  // 10^18, exact
constexpr Extended kTen = detail::ScaledSignificand(0xA000000000000000, -60);

// An integral extended value from 0 to below 2^64 as an integer, from its bits.
std::uint64_t IntegerFromExact(Extended v) {
  const ExtendedFields f = SplitExtended(v);
  if (f.BiasedExponent < kExtendedBias) return 0;
  const int e = f.BiasedExponent - kExtendedBias;
  return e >= 63 ? f.Significand : f.Significand >> (63 - e);
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the four digits of a value below 10^4, two at a time.
inline void WriteFourDigits(std::uint32_t value, char* out) {
  std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
  std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
}

// The trailing zeros of a non-zero value below 10^4 (below 10^3 for the first group).
inline int TrailingZerosOfGroup(std::uint32_t group) {
  return group % 1000 == 0 ? 3 : group % 100 == 0 ? 2 : group % 10 == 0 ? 1 : 0;
}

// Writes the 15 digits of a value from 10^14 to below 10^15 in four groups of at most four
// digits, each from its own remainder, so that they are worked out side by side. Returns
// the number of digits up to the last that is not "0".
int WriteShownDigits(std::uint64_t value, char* out) {
  const auto high = static_cast<std::uint32_t>(value / 100000000);  // the first 7 digits
  const auto low = static_cast<std::uint32_t>(value % 100000000);
  const std::uint32_t groups[4] = {high / 10000, high % 10000, low / 10000, low % 10000};  // 3, 4, 4, 4 digits
  out[0] = static_cast<char>('0' + groups[0] / 100);
  std::memcpy(out + 1, kDigitPairs + 2 * (groups[0] % 100), 2);
  WriteFourDigits(groups[1], out + 3);
  WriteFourDigits(groups[2], out + 7);
  WriteFourDigits(groups[3], out + 11);
  if (groups[3] != 0) return 15 - TrailingZerosOfGroup(groups[3]);
  if (groups[2] != 0) return 11 - TrailingZerosOfGroup(groups[2]);
  if (groups[1] != 0) return 7 - TrailingZerosOfGroup(groups[1]);
  return 3 - TrailingZerosOfGroup(groups[0]);  // the first group is at least 100
}

// Scaling, rounding to an integer and the correction of a first guess one too small, in
// integer arithmetic, for the scalings six-byte values need: the same roundings as the
// extended operations, bit for bit. False where it does not apply.
bool ScaledIntegerExactly(const ExtendedFields& fields, int& exponent, std::uint64_t& scaled) {
  const exact::Binary value{fields.Significand, fields.BiasedExponent - kExtendedBias - 63};
  exact::Binary s;
  std::uint64_t integer;
  if (!exact::Scale(value, kGeneratedDigits - exponent, s) || !exact::RoundToInteger(s, integer)) return false;
  int corrected = exponent;
  if (integer >= kScaledBound) {
    if (!exact::RoundToInteger(exact::RoundQuotient(integer, 10), integer)) return false;
    ++corrected;
  }
  if (integer >= kScaledBound) return false;
  exponent = corrected;
  scaled = integer;
  return true;
}

// The same steps with the extended operations, for every other value. Every flag stays here.
std::uint64_t ScaledIntegerByOperations(Extended magnitude, int& exponent) {
  FloatFlags flags = 0;
  const auto atLeastBound = [&flags](Extended v) {
    const ExtendedOrder order = ext::Compare(v, kScaledBoundValue, flags);
    return order == ExtendedOrder::Greater || order == ExtendedOrder::Equal;
  };
  Extended scaled = ext::RoundToInteger(ScalePowerOfTen(magnitude, kGeneratedDigits - exponent, flags), flags);
  if (atLeastBound(scaled)) {
    scaled = ext::Divide(scaled, kTen, flags);
    ++exponent;
  }
  scaled = ext::RoundToInteger(scaled, flags);
  // Six-byte values always land below 10^18 here; wider extended values may need one
  // more step, which keeps the digit string its fixed width.
  if (atLeastBound(scaled)) {
    scaled = ext::RoundToInteger(ext::Divide(scaled, kTen, flags), flags);
    ++exponent;
  }
  return IntegerFromExact(scaled);
}

// Fills form, which starts as the form of zero, in place: the digits are written where the
// caller keeps them, never copied out of a local. Returns the number of digits.
int DigitsOf(const ExtendedFields& fields, bool byOperations, DecimalForm& form) {
  // First guess of the decimal exponent from the binary one: floor(e · log10 2) + 1, with
  // 1233/4096 standing for log10 2. It is the true exponent or one less.
  const int e = fields.BiasedExponent - kExtendedBias;
  int exponent = ((e * 1233) >> 12) + 1;

  std::uint64_t scaled;
  if (byOperations || !ScaledIntegerExactly(fields, exponent, scaled))
    scaled = ScaledIntegerByOperations(JoinExtended({false, fields.BiasedExponent, fields.Significand}), exponent);
  if (scaled == 0) return 0;
  // Leading zeros of the 18 digits appear only for extended values far outside the
  // six-byte range; they are shifted out as the digit string would be.
  while (scaled < kScaledBound / 10) {
    scaled *= 10;
    --exponent;
  }

  // Half up at the 16th digit: only that digit decides, so 5 followed by 00 rounds up and
  // 4 followed by 99 rounds down.
  std::uint64_t shown = scaled / kDroppedDigitsFactor;
  if (scaled % kDroppedDigitsFactor >= kRoundUpFrom && ++shown == kShownBound) {
    shown = kShownBound / 10;  // a carry out of the first digit
    ++exponent;
  }
  // Trailing zeros are dropped: neither the first digit nor the last is "0".
  const int count = WriteShownDigits(shown, form.Digits.data());
  form.Digits[static_cast<std::size_t>(count)] = '\0';
  form.Exponent = static_cast<std::int16_t>(exponent);
  form.Negative = fields.Negative;
  return count;
}

// Writes the text of a form to out, which has room for kNumberTextCapacity bytes.
// Writes the text of a form with n digits to out, which has room for kNumberTextCapacity
// bytes. Runs of digits, zeros and the mark are copied 16 bytes at a time (4 for the mark),
// then the end moves by what counts: fixed-size copies the compiler does in a register or
// two, where a copy of the exact length would call the C library each time. The longest
// text ends well inside the room with 16 bytes to spare.
std::size_t FormatGeneralTo(const DecimalForm& form, int n, char32_t mark, char* out) {
  char markBytes[4];
  const std::size_t markLength = utf8::Encode(mark, markBytes);
  char digits[48] = {};  // the digits with room for a 16-byte copy from any of them
  std::memcpy(digits, form.Digits.data(), form.Digits.size());
  const int e = form.Exponent;
  char* p = out;
  const auto put = [&](const char* from, int count) {
    std::memcpy(p, from, 16);
    if (count > 16) std::memcpy(p + 16, from + 16, static_cast<std::size_t>(count - 16));
    p += count;
  };
  const auto putZeros = [&](int count) {
    std::memset(p, '0', 16);
    p += count;
  };
  const auto putMark = [&] {
    std::memcpy(p, markBytes, 4);
    p += markLength;
  };

  if (form.Negative) *p++ = '-';
  if (n == 0) {
    *p++ = '0';
  } else if (e >= 1 && e <= kShownDigits) {
    // Digits before the mark, "0" for each one missing; the rest after it.
    if (n <= e) {
      put(digits, n);
      putZeros(e - n);
    } else {
      put(digits, e);
      putMark();
      put(digits + e, n - e);
    }
  } else if (e >= -3 && e <= 0) {
    *p++ = '0';
    putMark();
    putZeros(-e);
    put(digits, n);
  } else {
    *p++ = digits[0];
    if (n > 1) {
      putMark();
      put(digits + 1, n - 1);
    }
    *p++ = 'E';
    int shown = e - 1;
    if (shown < 0) {
      *p++ = '-';
      shown = -shown;
    }
    char exponentDigits[8];
    int k = 0;
    do {
      exponentDigits[k++] = static_cast<char>('0' + shown % 10);
      shown /= 10;
    } while (shown > 0);
    while (k > 0) *p++ = exponentDigits[--k];
  }
  return static_cast<std::size_t>(p - out);
}

// A value without digits: a zero of either sign (and, beyond what six-byte reals produce, a
// denormal, which shows as 0 too), an infinity, a NaN, an encoding without its integer bit.
bool HasNoDigits(const ExtendedFields& fields) {
  return fields.BiasedExponent == 0 || fields.BiasedExponent == kExtendedExponentMask ||
         (fields.Significand >> 63) == 0;
}

DecimalForm FormOf(const ExtendedFields& fields, int& count) {
  DecimalForm form;
  count = HasNoDigits(fields) ? 0 : DigitsOf(fields, false, form);
  return form;
}

std::size_t WriteFieldsText(const ExtendedFields& fields, char* out) {
  if (fields.BiasedExponent == kExtendedExponentMask) {
    // Not reachable from a six-byte real; named plainly rather than shown as a number.
    const char* name = (fields.Significand << 1) != 0 ? "NAN" : fields.Negative ? "-INF" : "INF";
    const std::size_t length = std::strlen(name);
    std::memcpy(out, name, length);
    return length;
  }
  int count;
  const DecimalForm form = FormOf(fields, count);
  return FormatGeneralTo(form, count, DecimalMark, out);
}

}  // namespace

DecimalForm MakeDecimalForm(Extended value) {
  int count;
  return FormOf(SplitExtended(value), count);
}

DecimalForm detail::MakeDecimalFormByOperations(Extended value) {
  const ExtendedFields fields = SplitExtended(value);
  DecimalForm form;
  if (!HasNoDigits(fields)) DigitsOf(fields, true, form);
  return form;
}

std::string FormatGeneral(const DecimalForm& form, char32_t mark) {
  int n = 0;
  while (n < static_cast<int>(form.Digits.size()) - 1 && form.Digits[static_cast<std::size_t>(n)] != '\0') ++n;
  char buffer[kNumberTextCapacity];
  return std::string(buffer, FormatGeneralTo(form, n, mark, buffer));
}

std::string NumberToText(Extended value) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, WriteNumberText(value, buffer));
}

std::size_t WriteNumberText(Extended value, char* out) { return WriteFieldsText(SplitExtended(value), out); }

void SixByteToText(SixByteReal value, std::string& text) {
  char buffer[kNumberTextCapacity];
  text.assign(buffer, WriteFieldsText(detail::SixByteToFields(value), buffer));
}

}  // namespace velmora
