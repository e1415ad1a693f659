#include "numeric/number_to_text.h"

#include <bit>
#include <cstring>

#include "numeric/decimal_mark.h"
#include "exact_rounding.h"
#include "extended_arithmetic_inline.h"
#include "numeric/extended_arithmetic.h"
#include "number_to_text_internal.h"
#include "powers_of_ten.h"
#include "numeric/six_byte_real.h"
#include "numeric/utf8.h"

namespace velmora {

namespace {

constexpr int kShownDigits = 15;
using detail::kGeneratedDigits;
using detail::kScaledBound;
// The digits generated beyond those shown, 18 − 15, as the factor that drops them, and the
// value of the dropped digits from which the shown ones round up (a 16th digit of 5).
constexpr std::uint64_t kDroppedDigitsFactor = 1000;
constexpr std::uint64_t kRoundUpFrom = kDroppedDigitsFactor / 2;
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

// Sixteen characters held in two words, the first character in the lowest byte of Low,
// so that the layout shifts and stores them in registers. Writing digits with small stores
// and reading them back in one wide load stalls the processor (the store cannot be
// forwarded to the load), which cost more than the rest of the layout.
struct SixteenChars {
  std::uint64_t Low;
  std::uint64_t High;

  // The characters from the k-th on (0 ≤ k < 16), the vacated end filled with zero bytes.
  constexpr SixteenChars From(int k) const {
    const int bits = 8 * k;
    if (bits == 0) return *this;
    if (bits < 64) return {(Low >> bits) | (High << (64 - bits)), High >> bits};
    return {High >> (bits - 64), 0};
  }
  void StoreTo(char* out) const {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, &Low, 8);
      std::memcpy(out + 8, &High, 8);
    } else {
      for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(Low >> (8 * i));
      for (int i = 0; i < 8; ++i) out[8 + i] = static_cast<char>(High >> (8 * i));
    }
  }
  static SixteenChars LoadFrom(const char* in) {
    SixteenChars c{0, 0};
    for (int i = 0; i < 8; ++i) c.Low |= std::uint64_t{static_cast<unsigned char>(in[i])} << (8 * i);
    for (int i = 0; i < 8; ++i) c.High |= std::uint64_t{static_cast<unsigned char>(in[8 + i])} << (8 * i);
    return c;
  }
};

// The eight decimal digits of a value below 10^8 as byte values 0 to 9, the first in the
// lowest byte: halves of four digits in 32-bit lanes, pairs in 16-bit lanes, single
// digits in bytes, each split by a multiplication that divides exactly in its lane range
// (x · 10486 >> 20 is x / 100 below 43699, x · 103 >> 10 is x / 10 below 179).
constexpr std::uint64_t EightDigits(std::uint32_t value) {
  std::uint64_t x = (value / 10000) | (std::uint64_t{value % 10000} << 32);
  const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007Full;
  x = hundreds | ((x - hundreds * 100) << 16);
  const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Full;
  return tens | ((x - tens * 10) << 8);
}
constexpr std::uint64_t kAsciiZeros = 0x3030303030303030ull;

// The shown digits of a value, as the layout takes them.
struct ShownDigits {
  SixteenChars Chars;  // the digits, "0" from the Count-th on
  int Count = 0;       // 0 for zero
  int Exponent = 0;
  bool Negative = false;
};

// The 15 digits of a value from 10^14 to below 10^15 and the number of them up to the last
// that is not "0".
ShownDigits SplitShown(std::uint64_t shown) {
  const std::uint64_t high = EightDigits(static_cast<std::uint32_t>(shown / 100000000));  // "0" and 7 digits
  const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(shown % 100000000));
  const SixteenChars digits{(high >> 8) | (low << 56), low >> 8};  // 15 digits and a zero byte
  ShownDigits d;
  d.Count = digits.High != 0 ? 16 - std::countl_zero(digits.High) / 8 : 8 - std::countl_zero(digits.Low) / 8;
  d.Chars = {digits.Low + kAsciiZeros, digits.High + kAsciiZeros};
  return d;
}

}  // namespace

detail::ScaledDigits detail::ScaleByOperations(const ExtendedFields& fields) {
  int exponent = detail::FirstExponentGuess(fields);
  const Extended magnitude = JoinExtended({false, fields.BiasedExponent, fields.Significand});
  FloatFlags flags = 0;
  const auto atLeastBound = [&flags](Extended v) {
    const ExtendedOrder order = ext::Compare(v, kScaledBoundValue, flags);
    return order == ExtendedOrder::Greater || order == ExtendedOrder::Equal;
  };
  Extended scaled = ext::RoundToInteger(ScalePowerOfTen(magnitude, kGeneratedDigits - exponent, flags), flags);
  if (atLeastBound(scaled)) {
    scaled = ext::inlined::Divide(scaled, kTen, flags);
    ++exponent;
  }
  scaled = ext::RoundToInteger(scaled, flags);
  // Six-byte values always land below 10^18 here; wider extended values may need one
  // more step, which keeps the digit string its fixed width.
  if (atLeastBound(scaled)) {
    scaled = ext::RoundToInteger(ext::inlined::Divide(scaled, kTen, flags), flags);
    ++exponent;
  }
  return {IntegerFromExact(scaled), exponent};
}

namespace {

// The shown digits by the fixed method.
[[gnu::always_inline]] inline ShownDigits DigitsOf(const ExtendedFields& fields) {
  detail::ScaledDigits digits;
  if (!detail::ScaleExactly(fields, digits)) digits = detail::ScaleByOperations(fields);
  std::uint64_t scaled = digits.Integer;
  int exponent = digits.Exponent;
  if (scaled == 0) return {};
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
  ShownDigits d = SplitShown(shown);
  d.Exponent = exponent;
  d.Negative = fields.Negative;
  return d;
}

// Writes the text of the shown digits to out, which has room for kNumberTextCapacity
// bytes: every store is of whole registers (16 bytes of digits, 4 of the mark or of
// zeros), and the end then moves by what counts; the longest text ends well inside the
// room with 16 bytes to spare.
// The mark's UTF-8 bytes in one word, the first lowest, and how many there are.
struct MarkBytes {
  std::uint32_t Word;
  std::size_t Length;
};

[[gnu::noinline]] MarkBytes EncodeWideMark(char32_t mark) {
  char bytes[4] = {};
  const std::size_t length = utf8::Encode(mark, bytes);
  std::uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return {word, length};
}

MarkBytes EncodeMark(char32_t mark) { return mark < 0x80 ? MarkBytes{mark, 1} : EncodeWideMark(mark); }

std::size_t FormatShown(const ShownDigits& d, char32_t mark, char* out) {
  const MarkBytes markBytes = EncodeMark(mark);
  const int n = d.Count;
  const int e = d.Exponent;
  char* p = out;
  const auto putMark = [&] {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, &markBytes.Word, 4);
    } else {
      for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(markBytes.Word >> (8 * i));
    }
    p += markBytes.Length;
  };

  if (d.Negative) *p++ = '-';
  if (n == 0) {
    *p++ = '0';
  } else if (e >= 1 && e <= kShownDigits) {
    // Digits before the mark, "0" for each one missing; the rest after it.
    d.Chars.StoreTo(p);
    p += e;
    if (n > e) {
      putMark();
      d.Chars.From(e).StoreTo(p);
      p += n - e;
    }
  } else if (e >= -3 && e <= 0) {
    *p++ = '0';
    putMark();
    std::memcpy(p, "0000", 4);
    p += -e;
    d.Chars.StoreTo(p);
    p += n;
  } else {
    *p++ = static_cast<char>(d.Chars.Low);
    if (n > 1) {
      putMark();
      d.Chars.From(1).StoreTo(p);
      p += n - 1;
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

ShownDigits ShownOf(const ExtendedFields& fields) {
  return HasNoDigits(fields) ? ShownDigits{} : DigitsOf(fields);
}

DecimalForm FormOf(const ShownDigits& d) {
  DecimalForm form;
  if (d.Count == 0) return form;
  d.Chars.StoreTo(form.Digits.data());
  form.Digits[static_cast<std::size_t>(d.Count)] = '\0';
  form.Exponent = static_cast<std::int16_t>(d.Exponent);
  form.Negative = d.Negative;
  return form;
}

std::size_t WriteFieldsText(const ExtendedFields& fields, char32_t mark, char* out) {
  if (fields.BiasedExponent == kExtendedExponentMask) {
    // Not reachable from a six-byte real; named plainly rather than shown as a number.
    const char* name = (fields.Significand << 1) != 0 ? "NAN" : fields.Negative ? "-INF" : "INF";
    const std::size_t length = std::strlen(name);
    std::memcpy(out, name, length);
    return length;
  }
  return FormatShown(ShownOf(fields), mark, out);
}

}  // namespace

DecimalForm MakeDecimalForm(Extended value) { return FormOf(ShownOf(SplitExtended(value))); }

std::string FormatGeneral(const DecimalForm& form, char32_t mark) {
  // The form's digits as the layout takes them: at most 15 (as MakeDecimalForm gives them;
  // any further ones are not shown), "0" after the last.
  ShownDigits d;
  char digits[16];
  std::memset(digits, '0', sizeof digits);
  while (d.Count < kShownDigits && form.Digits[static_cast<std::size_t>(d.Count)] != '\0') {
    digits[d.Count] = form.Digits[static_cast<std::size_t>(d.Count)];
    ++d.Count;
  }
  d.Chars = SixteenChars::LoadFrom(digits);
  d.Exponent = form.Exponent;
  d.Negative = form.Negative;
  char buffer[kNumberTextCapacity];
  return std::string(buffer, FormatShown(d, mark, buffer));
}

std::string NumberToText(Extended value, NumberOptions options) {
  char buffer[kNumberTextCapacity];
  return std::string(buffer, WriteNumberText(value, buffer, options));
}

std::size_t WriteNumberText(Extended value, char* out, NumberOptions options) {
  return WriteFieldsText(SplitExtended(value), options.DecimalMark, out);
}

void SixByteToText(SixByteReal value, std::string& text, NumberOptions options) {
  char buffer[kNumberTextCapacity];
  text.assign(buffer, WriteFieldsText(detail::SixByteToFields(value), options.DecimalMark, buffer));
}

}  // namespace velmora
