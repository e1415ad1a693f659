/*
 * Checks the conversion of an Extended to decimal text of at most 15 significant digits, first as
 * a whole and then in two halves. MakeDecimalForm turns a value into a sign, a digit string
 * without trailing zeros and an exponent; FormatGeneral lays these out in full or in E notation.
 * The forms that write to a buffer or to an existing string are held to the same texts. Expected
 * texts are compared exactly, so one changed digit in the rounding fails here.
 */
#include "numeric/number_to_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "numeric/numeric.h"
#include "support/caller_float_state.h"
#include "support/extended_hex.h"

namespace velmora {
namespace {

using testing::ExtendedFromHex;
using testing::Integer;
using testing::Negated;
using testing::Scaled;

class NumberToTextTest : public ::testing::Test {
 protected:
  void SetUp() override { InitFloatEnvironment(); }
};

struct TextCase {
  Extended value;
  const char* text;
  const char* why;
};

TEST_F(NumberToTextTest, SixByteValuesInTheGeneralLayout) {
  // Scaled(m, e) is m x 2^e, and the text shows the stored value, not the decimal it is near. For
  // 0.1, 2^43 / 10 = 879609302220.8 is stored as 879609302221; the extra 0.2 / 2^43 is about
  // 2.3E-14, hence 0.100000000000023. A dropped half goes up: 2^-22 is 2.384185791015625E-7, so
  // ...562 becomes ...563, where rounding to even would keep 562.
  const TextCase cases[] = {
      {Integer(0), "0", ""},
      {Negated(Integer(0)), "0", "a negative zero shows as 0"},
      {Integer(2), "2", ""},
      {Scaled(1, -1), "0.5", ""},
      {Negated(Scaled(5, -2)), "-1.25", ""},
      {Integer(1000), "1000", "the scaled value is exactly 10^18 and is corrected"},
      {Integer(100000000000000), "100000000000000", ""},
      {Integer(1000000000000000), "1E15", "15 digits before the mark is scientific"},
      {Scaled(1, 49), "562949953421312", ""},
      {Scaled(1, 50), "1.12589990684262E15", "16th digit 4"},
      {Scaled(1, -13), "0.0001220703125", ""},
      {Scaled(1, -14), "6.103515625E-5", "below 10^-4"},
      {Scaled(1, -22), "2.38418579101563E-7", "16th digit exactly 5 rounds up"},
      {Scaled(777472127994, -39), "1.41421356237333", "nearest to the square root of 2"},
      {Scaled(879609302221, -43), "0.100000000000023", "nearest to 0.1"},
      {Scaled(733007751851, -40), "0.66666666666697", "the carry makes ...70 and the 0 goes"},
      {Scaled(562949953421, -49), "0.000999999999999446", ""},
      {Scaled(900719925474, -53), "9.9999999999989E-5", "just below 10^-4"},
      {Scaled(691752902764, -62), "1.49999999999977E-7", ""},
      {Scaled(745058059692, 27), "9.99999999999486E19", ""},
      {Scaled(941900550936, 17), "1.23456789012283E17", ""},
      {Scaled(1, -128), "2.93873587705572E-39", "smallest six-byte value"},
      {Scaled((1ull << 40) - 1, 87), "1.70141183460314E38", "largest six-byte value"},
      {Negated(Scaled((1ull << 40) - 1, 87)), "-1.70141183460314E38", ""},
      // The two cases where the fixed method differs from exact rounding.
      {Scaled(669129568398, -49), "0.00118861288526873", "exact rounding would end in 872"},
      {Scaled(595136294530, 76), "4.49672270404434E34", "exact rounding would end in 433"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.text) + " " + t.why);
    EXPECT_EQ(NumberToText(t.value), t.text);
  }
}

TEST_F(NumberToTextTest, NoSixByteValueTakesMoreThan21Characters) {
  // Every exponent, both signs, the shortest and the longest fraction and random ones.
  std::mt19937_64 random(20261224);
  std::size_t longest = 0;
  std::string longest_text;
  // Exponent byte 0 is left out because it reads as zero whatever the other bits are.
  for (int exponent = 1; exponent < 256; ++exponent) {
    for (int negative = 0; negative < 2; ++negative) {
      for (int k = 0; k < 16; ++k) {
        // The mask applies to the all-ones and the random case alike and keeps the 39 bits of the
        // fraction. The fraction 0 for k = 0 gives a power of two.
        const std::uint64_t fraction = k == 0 ? 0 : (k == 1 ? ~0ull : random()) & ((1ull << 39) - 1);
        const std::uint64_t word = static_cast<std::uint64_t>(exponent) | fraction << 8 |
                                   static_cast<std::uint64_t>(negative) << 47;
        SixByteReal value{};
        // The lowest byte goes first: the exponent lands in byte 0, the fraction in bytes 1 to 5
        // and the sign in bit 7 of byte 5.
        for (std::size_t i = 0; i < value.Bytes.size(); ++i) value.Bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
        const std::string text = NumberToText(SixByteToExtended(value));
        if (text.size() > longest) longest = text.size(), longest_text = text;
      }
    }
  }
  EXPECT_EQ(longest, 21u) << longest_text;  // a sign, 15 digits, the mark, E, a sign, two digits
}

// A form stands for 0.DIGITS x 10^Exponent, so 1000 is 0.1 x 10^4 and 0.375 has exponent 0. The
// value is scaled to an 18-digit integer before it is cut to 15 digits. With the guess 3, 1000 is
// multiplied by 10^15 and gives 10^18, which has 19 digits, so the exponent must rise to 4.
TEST_F(NumberToTextTest, TheDigitMethodStepByStep) {
  struct FormCase {
    Extended value;
    int exponent;
    bool negative;
    const char* digits;
  };
  // Rounding happens twice, to an integer and then to 15 digits. Rounded once,
  // 118861288526872499.5 would end in 872.
  const FormCase cases[] = {
      {Integer(0), 0, false, ""},
      {Negated(Integer(0)), 0, false, ""},
      {Integer(1000), 4, false, "1"},  // first guess 3, scaled value 10^18, corrected to 4
      {Negated(Scaled(3, -3)), 0, true, "375"},
      // First guess one too small; the corrected value 118861288526872499.5 rounds to
      // ...500, and the 16th digit 5 then rounds up half up.
      {Scaled(669129568398, -49), -2, false, "118861288526873"},
      {Scaled(595136294530, 76), 35, false, "449672270404434"},
  };
  for (const auto& t : cases) {
    const DecimalForm form = MakeDecimalForm(t.value);
    EXPECT_EQ(form.Exponent, t.exponent) << t.digits;
    EXPECT_EQ(form.Negative, t.negative) << t.digits;
    EXPECT_STREQ(form.Digits.data(), t.digits);
  }
}

TEST_F(NumberToTextTest, LayoutOfDigitsAndExponent) {
  struct LayoutCase {
    int exponent;
    bool negative;
    const char* digits;
    const char* text;
  };
  // Exponents from -3 to 15 are written in full, those beyond in E notation. One digit then stands
  // before the mark, so the number after the E is one less than the exponent: 16 gives 1E15.
  const LayoutCase cases[] = {
      {3, false, "1", "100"},           // missing digits are written as 0
      {6, false, "1234555", "123455.5"},
      {15, false, "123456789012345", "123456789012345"},
      {16, false, "1", "1E15"},
      {0, true, "375", "-0.375"},
      {-3, false, "1", "0.0001"},
      {-4, false, "1", "1E-5"},
      {-38, true, "293873587705572", "-2.93873587705572E-39"},
      {1, false, "", "0"},              // no digits is zero, whatever the exponent
  };
  for (const auto& t : cases) {
    DecimalForm form;
    form.Exponent = static_cast<std::int16_t>(t.exponent);
    form.Negative = t.negative;
    // The + 1 copies the terminating zero as well, which marks where the digits end; 15 digits
    // therefore take 16 characters.
    std::copy(t.digits, t.digits + std::strlen(t.digits) + 1, form.Digits.begin());
    EXPECT_EQ(FormatGeneral(form, U'.'), t.text);
  }
}

TEST_F(NumberToTextTest, WritesTheDecimalMark) {
  const NumberOptions comma{U','};
  EXPECT_EQ(NumberToText(Scaled(1, -1), comma), "0,5");
  EXPECT_EQ(NumberToText(Scaled(691752902764, -62), comma), "1,49999999999977E-7");
  EXPECT_EQ(NumberToText(Negated(Scaled(5, -2)), {U'٫'}), "-1٫25");
  char buffer[kNumberTextCapacity];
  EXPECT_EQ(std::string(buffer, WriteNumberText(Scaled(1, -1), buffer, comma)), "0,5");
  std::string text;
  SixByteToText(ExtendedToSixByte(Scaled(1, -1)), text, comma);
  EXPECT_EQ(text, "0,5");
  // The forms without options write the program-wide mark, "." until start-up reads another.
  EXPECT_EQ(NumberToText(Scaled(1, -1)), "0.5");
}

#ifdef VELMORA_TEST_CALLER_FLOAT_STATE
TEST_F(NumberToTextTest, NeitherUsesNorChangesTheCallersFloatingPointState) {
  // The control word also selects 24-bit precision, so arithmetic done in the caller's x87 state
  // could not keep 15 digits.
  testing::LoadCallerState(0x0C7F, 0x20, 0x7F80);  // round toward zero, inexact raised; SSE toward zero
  const std::uint16_t flags = testing::X87Flags();
  const std::string text = NumberToText(Scaled(777472127994, -39));
  const std::uint16_t control = testing::X87Control();
  const std::uint16_t flagsAfter = testing::X87Flags();
  const std::uint32_t mxcsr = testing::Mxcsr();
  // The state is read first and compared only after this reset, because the checks run code of
  // their own that could depend on it or change it.
  testing::ResetCallerState();
  EXPECT_EQ(text, "1.41421356237333");
  EXPECT_EQ(control, 0x0C7F & testing::kX87ControlMask);
  EXPECT_EQ(flagsAfter, flags);
  EXPECT_EQ(mxcsr, 0x7F80u);
}
#endif

TEST_F(NumberToTextTest, ValuesNoSixByteRealHoldsStillGiveAText) {
  EXPECT_EQ(NumberToText(testing::kInfinity), "INF");
  EXPECT_EQ(NumberToText(Negated(testing::kInfinity)), "-INF");
  EXPECT_EQ(NumberToText(testing::kQuietNaN), "NAN");
  EXPECT_EQ(NumberToText(Scaled(1, -16445)), "0");  // a denormal
  // The start alone fixes the single digit 1 and the exponent's four digits: 1.00000000000001E4000
  // would fail.
  EXPECT_EQ(NumberToText(ExtendedFromHex("73E6D1BA8323FE558C61")).substr(0, 6), "1E4000");   // nearest to 10^4000
  EXPECT_EQ(NumberToText(ExtendedFromHex("0C179C3D73864F3805C0")).substr(0, 7), "1E-4000");  // nearest to 10^-4000
}

TEST_F(NumberToTextTest, WritingToABufferGivesTheSameText) {
  const Extended values[] = {Integer(0), Scaled(777472127994, -39), Negated(Scaled((1ull << 40) - 1, 87)),
                             Scaled(1, -14), testing::kQuietNaN};
  for (Extended v : values) {
    char buffer[kNumberTextCapacity];
    EXPECT_EQ(std::string(buffer, WriteNumberText(v, buffer)), NumberToText(v));
  }
  // A six-byte real written into a text's own storage.
  std::string text = "an earlier, longer text that the next one replaces";
  SixByteToText(ExtendedToSixByte(Scaled(777472127994, -39)), text);
  EXPECT_EQ(text, "1.41421356237333");
  // The string still holds the longer text from before, so characters left behind would show.
  SixByteToText(SixByteReal{}, text);
  EXPECT_EQ(text, "0");
}

}  // namespace
}  // namespace velmora
