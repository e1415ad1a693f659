#include "numeric/number_to_text.h"

#include <cstring>

#include "numeric/decimal_mark.h"
#include "numeric/exact_rounding.h"
#include "numeric/text_to_number.h"
#include "numeric/utf8.h"
#include "numeric/x87.h"

namespace velmora {

namespace {

constexpr int kShownDigits = 15;
constexpr int kGeneratedDigits = 18;
constexpr Extended kScaledBound = 1e18L;  // exact in extended
constexpr std::uint64_t kScaledBoundInteger = 1000000000000000000ull;
constexpr std::uint64_t kShownBound = 1000000000000000ull;  // 10^15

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

// Steps 4 to 7 of the method without the unit, for the scalings six-byte values need
// (10^-20 to 10^56): the same roundings in integer arithmetic, bit for bit.
bool ScaleExactly(const ExtendedFields& fields, int& exponent, std::uint64_t& scaled) {
  const int k = kGeneratedDigits - exponent;
  if (k < -20 || k > exact::kLargestTabledPower) return false;
  const int valueExponent = fields.BiasedExponent - kExtendedBias - 63;
  const exact::Binary power = exact::ScaledPowerOfTen(k < 0 ? -k : k);
  exact::Binary s = k >= 0 ? exact::RoundProduct(fields.Significand, power.Significand)
                           : exact::RoundQuotient(fields.Significand, power.Significand);
  s.Exponent += valueExponent + (k >= 0 ? power.Exponent : -power.Exponent);
  std::uint64_t integer;
  if (!exact::RoundToInteger(s, integer)) return false;
  int corrected = exponent;
  if (integer >= kScaledBoundInteger) {
    if (!exact::RoundToInteger(exact::RoundQuotient(integer, 10), integer)) return false;
    ++corrected;
  }
  if (integer >= kScaledBoundInteger) return false;
  exponent = corrected;
  scaled = integer;
  return true;
}

// Steps 4 to 7 on the unit, for every other value.
std::uint64_t ScaleOnTheUnit(Extended magnitude, int& exponent) {
  const x87::ConversionSettings settings;
  Extended scaled = x87::RoundToInteger(ScalePowerOfTen(magnitude, kGeneratedDigits - exponent));
  if (scaled >= kScaledBound) {
    scaled = x87::Divide(scaled, 10.0L);
    ++exponent;
  }
  scaled = x87::RoundToInteger(scaled);
  // Six-byte values always land below 10^18 here; wider extended values may need one
  // more step, which keeps the digit string its fixed width.
  if (scaled >= kScaledBound) {
    scaled = x87::RoundToInteger(x87::Divide(scaled, 10.0L));
    ++exponent;
  }
  return IntegerFromExact(scaled);
}

// Fills form, which starts as the form of zero, in place: the digits are written where the
// caller keeps them, never copied out of a local.
void DigitsOf(const ExtendedFields& fields, bool onTheUnit, DecimalForm& form) {

  // First guess of the decimal exponent from the binary one: floor(e · log10 2) + 1, with
  // 1233/4096 standing for log10 2. It is the true exponent or one less.
  const int e = fields.BiasedExponent - kExtendedBias;
  int exponent = ((e * 1233) >> 12) + 1;

  std::uint64_t scaled;
  if (onTheUnit || !ScaleExactly(fields, exponent, scaled))
    scaled = ScaleOnTheUnit(JoinExtended({false, fields.BiasedExponent, fields.Significand}), exponent);
  if (scaled == 0) return;
  // Leading zeros of the 18 digits appear only for extended values far outside the
  // six-byte range; they are shifted out as the digit string would be.
  while (scaled < kScaledBoundInteger / 10) {
    scaled *= 10;
    --exponent;
  }

  // Half up at the 16th digit: only that digit decides, so 5 followed by 00 rounds up and
  // 4 followed by 99 rounds down.
  std::uint64_t shown = scaled / 1000;
  if (scaled % 1000 >= 500 && ++shown == kShownBound) {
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

// Writes the text of a form to out, which has room for kMaxNumberText bytes.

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

}  // namespace

DecimalForm MakeDecimalForm(Extended value) { return MakeDecimalForm(SplitExtended(value)); }

DecimalForm MakeDecimalForm(const ExtendedFields& fields) {
  // A zero exponent field is a zero of either sign (and, beyond what six-byte reals
  // produce, a denormal, which shows as 0 too). Infinities, NaNs and encodings without
  // their integer bit have no digits either.
  if (fields.BiasedExponent == 0 || fields.BiasedExponent == 0x7FFF || (fields.Significand >> 63) == 0)
    return DecimalForm{};
  DecimalForm form;
  DigitsOf(fields, false, form);
  return form;
}

namespace detail {
DecimalForm MakeDecimalFormOnTheUnit(Extended value) {
  const ExtendedFields fields = SplitExtended(value);
  if (fields.BiasedExponent == 0 || fields.BiasedExponent == 0x7FFF || (fields.Significand >> 63) == 0)
    return DecimalForm{};
  DecimalForm form;
  DigitsOf(fields, true, form);
  return form;
}
}  // namespace detail

std::string FormatGeneral(const DecimalForm& form, char32_t mark) {
  char buffer[detail::kMaxNumberText];
  return std::string(buffer, FormatGeneralTo(form, mark, buffer));
}

std::string NumberToText(Extended value) { return detail::NumberToText(SplitExtended(value)); }

std::string detail::NumberToText(const ExtendedFields& fields) {
  char buffer[kMaxNumberText];
  return std::string(buffer, WriteNumberText(fields, buffer));
}

std::size_t detail::WriteNumberText(const ExtendedFields& fields, char* out) {
  if (fields.BiasedExponent == 0x7FFF) {
    // Not reachable from a six-byte real; named plainly rather than shown as a number.
    const char* name = (fields.Significand << 1) != 0 ? "NAN" : fields.Negative ? "-INF" : "INF";
    const std::size_t length = std::strlen(name);
    std::memcpy(out, name, length);
    return length;
  }
  return FormatGeneralTo(MakeDecimalForm(fields), DecimalMark, out);
}

}  // namespace velmora
