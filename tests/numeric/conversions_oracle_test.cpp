// Both conversions against their methods carried out on the x87 unit itself (x86 only): the
// scan's digit steps and the power-of-ten scaling, and the digit method of number to text,
// each operation an x87 instruction under the control word 0x037F (64-bit precision, round
// to nearest), with the unit's own overflow and invalid flags deciding a rejection. Random
// texts of every shape (runs of nines and zeros, long mantissas, exponents to ±4999) and
// random six-byte reals; bit for bit, on both builds.
#include <gtest/gtest.h>

#if defined(__x86_64__) || defined(__i386__)

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "numeric/numeric.h"
#include "powers_of_ten.h"
#include "support/caller_float_state.h"
#include "support/decimal_text.h"
#include "support/extended_hex.h"

namespace velmora {
namespace {

// Recomputes both conversions step by step with x87 instructions and compares the results with
// those of the library. Values cross between the library's Extended and long double by copying
// their ten bytes, so nothing is rounded on the way. ScaleOnTheUnit serves both tests, and its
// operations must run in the library's order, since each one rounds. The unit's flags are sticky,
// so they are cleared just before a scaling and read right after it.
long double Native(Extended e) {
  long double x = 0;
  std::memcpy(&x, &e.Significand, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &e.SignExponent, 2);
  return x;
}
Extended FromNative(long double x) {
  Extended e;
  std::memcpy(&e.Significand, &x, 8);
  std::memcpy(&e.SignExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  return e;
}
// fmulp leaves the product in st(1) and pops, so it ends up on top, where a is read back; the
// clobber tells the compiler that b is gone. volatile keeps the instruction, and so its flags,
// even where the result could be computed beforehand.
long double Multiply(long double a, long double b) {
  asm volatile("fmulp" : "+t"(a) : "u"(b) : "st(1)");
  return a;
}
// Unlike the other two the operand order matters: in this syntax the result is st(0) / st(1), that
// is a / b.
long double Divide(long double a, long double b) {
  asm volatile("fdivp" : "+t"(a) : "u"(b) : "st(1)");
  return a;
}
long double Add(long double a, long double b) {
  asm volatile("faddp" : "+t"(a) : "u"(b) : "st(1)");
  return a;
}
long double RoundToInteger(long double a) {
  asm volatile("frndint" : "+t"(a));
  return a;
}

long double ScaleOnTheUnit(long double v, int e) {
  // Entry k holds 10 to the power 8 x 2^k, so entry 9 is 10^4096.
  const long double largest = Native(LargePowersOfTen[9]);
  while (e > 4096) v = Multiply(v, largest), e -= 4096;
  while (e < -4096) v = Divide(v, largest), e += 4096;
  if (e == 0) return v;
  const unsigned n = static_cast<unsigned>(e < 0 ? -e : e);
  // For n = 27 the remainder 3 gives 10^3, and 27 / 8 = 3 has bits 0 and 1 set, so 10^8 and 10^16
  // follow.
  long double p = SmallPowersOfTen[n % 8];
  for (unsigned k = 0; k < LargePowersOfTen.size(); ++k)
    if ((n / 8) & (1u << k)) p = Multiply(p, Native(LargePowersOfTen[k]));
  // A negative exponent divides by the positive power, as tenths have no exact binary form.
  return e > 0 ? Multiply(v, p) : Divide(v, p);
}

class ConversionsOnTheUnit : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetCallerState(); }
  void TearDown() override { testing::ResetCallerState(); }
  // The fixed seed, set anew for each test, makes a failure repeatable.
  std::mt19937_64 random{20261224};
};

TEST_F(ConversionsOnTheUnit, TextToNumberIsTheScanOnTheUnit) {
  int checked = 0;
  for (int i = 0; i < 300000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 40);
    const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
    std::string mantissa;
    for (int k = 0; k < digits; ++k) {
      const auto kind = random() % 5;
      mantissa += kind == 0 ? '9' : kind == 1 ? '0' : static_cast<char>('0' + random() % 10);
    }
    const int exponent = random() % 4 == 0 ? static_cast<int>(random() % 9999) - 4999 : static_cast<int>(random() % 141) - 70;
    const std::string text = testing::DecimalText(mantissa, point, exponent);
    if (text.size() > 63) continue;

    long double m = 0;
    for (char c : mantissa) m = Add(Multiply(m, 10.0L), static_cast<long double>(c - '0'));
    // With 5 digits and the point after 2, three are fraction digits, so an exponent of 7 scales
    // by 10^4.
    const int fraction = point < digits ? digits - point : 0;
    std::uint16_t status;
    asm volatile("fnclex");
    const long double expected = ScaleOnTheUnit(m, exponent - fraction);
    asm volatile("fnstsw %0" : "=m"(status));
    // Bit 0 is invalid and bit 3 overflow; underflow and lost precision do not reject a text.
    const bool rejected = (status & 0x09) != 0;  // invalid or overflow
    std::string got;
    try {
      got = testing::ExtendedHex(TextToNumber(text));
    } catch (const EConvertError&) {
      got = "rejected";
    }
    ASSERT_EQ(got, rejected ? "rejected" : testing::ExtendedHex(FromNative(expected))) << text;
    ++checked;
  }
  EXPECT_GT(checked, 200000);
}

TEST_F(ConversionsOnTheUnit, MakeDecimalFormIsTheDigitMethodOnTheUnit) {
  for (int i = 0; i < 300000; ++i) {
    SixByteReal r;
    const std::uint64_t bits = random();
    for (std::size_t b = 0; b < 6; ++b) r.Bytes[b] = static_cast<std::uint8_t>(bits >> (8 * b));
    // A zero exponent byte means the value zero, which the digit method below does not cover.
    if (r.Bytes[0] == 0) r.Bytes[0] = 1;
    const Extended value = SixByteToExtended(r);
    const bool negative = SplitExtended(value).Negative;
    const long double magnitude = Native(JoinExtended({false, SplitExtended(value).BiasedExponent, value.Significand}));

    // 1233 / 4096 approximates log10(2). The estimate may be one too low: 1000 has binary exponent
    // 9, giving 3, and scales to 10^18; the next step brings it to 10^17 and the exponent to 4.
    int exponent = (((value.SignExponent & kExtendedExponentMask) - kExtendedBias) * 1233 >> 12) + 1;
    long double scaled = RoundToInteger(ScaleOnTheUnit(magnitude, 18 - exponent));
    if (scaled >= 1e18L) scaled = Divide(scaled, 10.0L), ++exponent;
    scaled = RoundToInteger(scaled);
    const auto integer = static_cast<unsigned long long>(scaled);
    unsigned long long shown = integer / 1000;
    // Of 18 digits 15 are shown, halves going up. A carry out of fifteen nines gives 10^15, which
    // is shortened again.
    if (integer % 1000 >= 500 && ++shown == 1000000000000000ull) shown /= 10, ++exponent;
    char digits[24];
    std::snprintf(digits, sizeof digits, "%llu", shown);
    std::size_t length = std::strlen(digits);
    while (length > 1 && digits[length - 1] == '0') digits[--length] = '\0';

    const DecimalForm form = MakeDecimalForm(value);
    ASSERT_EQ(form.Exponent, exponent) << testing::SixByteHex(r);
    ASSERT_EQ(form.Negative, negative) << testing::SixByteHex(r);
    ASSERT_STREQ(form.Digits.data(), digits) << testing::SixByteHex(r);
  }
}

}  // namespace
}  // namespace velmora

#endif
