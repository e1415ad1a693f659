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

// Writes the count decimal digits of value, two at a time from the right.
void WriteDigits(std::uint64_t value, char* out, int count) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  int i = count;
  while (i >= 2) {
    const auto pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    out[--i] = kPairs[pair + 1];
    out[--i] = kPairs[pair];
  }
  if (i == 1) out[0] = static_cast<char>('0' + value);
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
// caller keeps them, never copied out of a local.
void DigitsOf(const ExtendedFields& fields, bool byOperations, DecimalForm& form) {
  // First guess of the decimal exponent from the binary one: floor(e · log10 2) + 1, with
  // 1233/4096 standing for log10 2. It is the true exponent or one less.
  const int e = fields.BiasedExponent - kExtendedBias;
  int exponent = ((e * 1233) >> 12) + 1;

  std::uint64_t scaled;
  if (byOperations || !ScaledIntegerExactly(fields, exponent, scaled))
    scaled = ScaledIntegerByOperations(JoinExtended({false, fields.BiasedExponent, fields.Significand}), exponent);
  if (scaled == 0) return;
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
  int count = kShownDigits;
  while (shown % 10 == 0) {
    shown /= 10;
    --count;
  }
  WriteDigits(shown, form.Digits.data(), count);
  form.Digits[static_cast<std::size_t>(count)] = '\0';
  form.Exponent = static_cast<std::int16_t>(exponent);
  form.Negative = fields.Negative;
}

// Writes the text of a form to out, which has room for kNumberTextCapacity bytes.
std::size_t FormatGeneralTo(const DecimalForm& form, char32_t mark, char* out) {
  char markBytes[4];
  const std::size_t markLength = utf8::Encode(mark, markBytes);
  const char* digits = form.Digits.data();
  int n = 0;
  while (digits[n] != '\0') ++n;
  const int e = form.Exponent;
  char* p = out;
  const auto put = [&](char c) { *p++ = c; };
  const auto putMark = [&] {
    std::memcpy(p, markBytes, markLength);
    p += markLength;
  };

  if (form.Negative) put('-');
  if (n == 0) {
    put('0');
  } else if (e >= 1 && e <= kShownDigits) {
    for (int i = 0; i < e; ++i) put(i < n ? digits[i] : '0');
    if (n > e) {
      putMark();
      for (int i = e; i < n; ++i) put(digits[i]);
    }
  } else if (e >= -3 && e <= 0) {
    put('0');
    putMark();
    for (int i = 0; i < -e; ++i) put('0');
    for (int i = 0; i < n; ++i) put(digits[i]);
  } else {
    put(digits[0]);
    if (n > 1) {
      putMark();
      for (int i = 1; i < n; ++i) put(digits[i]);
    }
    put('E');
    int shown = e - 1;
    if (shown < 0) {
      put('-');
      shown = -shown;
    }
    char exponentDigits[8];
    int k = 0;
    do {
      exponentDigits[k++] = static_cast<char>('0' + shown % 10);
      shown /= 10;
    } while (shown > 0);
    while (k > 0) put(exponentDigits[--k]);
  }
  return static_cast<std::size_t>(p - out);
}

// A value without digits: a zero of either sign (and, beyond what six-byte reals produce, a
// denormal, which shows as 0 too), an infinity, a NaN, an encoding without its integer bit.
bool HasNoDigits(const ExtendedFields& fields) {
  return fields.BiasedExponent == 0 || fields.BiasedExponent == kExtendedExponentMask ||
         (fields.Significand >> 63) == 0;
}

DecimalForm FormOf(const ExtendedFields& fields) {
  DecimalForm form;
  if (!HasNoDigits(fields)) DigitsOf(fields, false, form);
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
  return FormatGeneralTo(FormOf(fields), DecimalMark, out);
}

}  // namespace

DecimalForm MakeDecimalForm(Extended value) { return FormOf(SplitExtended(value)); }

DecimalForm detail::MakeDecimalFormByOperations(Extended value) {
  const ExtendedFields fields = SplitExtended(value);
  DecimalForm form;
  if (!HasNoDigits(fields)) DigitsOf(fields, true, form);
  return form;
}

std::string FormatGeneral(const DecimalForm& form, char32_t mark) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, FormatGeneralTo(form, mark, buffer));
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
