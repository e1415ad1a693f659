#include "numeric/text_to_number.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "numeric/numeric.h"
#include "powers_of_ten.h"
#include "support/caller_float_state.h"
#include "support/extended_hex.h"

namespace velmora {
namespace {

using testing::ExtendedHex;
using testing::Integer;

const std::string kSuffix = "' is not a valid floating point value";

std::string ConvertErrorOf(const std::string& text, NumberOptions options = {}) {
  try {
    const Extended value = TextToNumber(text, options);
    return "value " + ExtendedHex(value);
  } catch (const EConvertError& error) {
    return error.Message();  // what() ends at a zero character, the message does not
  }
}

class TextToNumberTest : public ::testing::Test {
 protected:
  void SetUp() override { InitFloatEnvironment(); }
};

struct ValueCase {
  const char* text;
  const char* hex;
  const char* why;
};

TEST_F(TextToNumberTest, TheScanRules) {
  const ValueCase cases[] = {
      {"  1.5e3  ", "4009BB80000000000000", "spaces around the number are stepped over"},
      {"-0", "80000000000000000000", "a negative zero"},
      {".", "00000000000000000000", "the decimal mark alone is 0"},
      {"1E-", "3FFF8000000000000000", "an exponent letter without digits is an exponent of 0"},
      {"1E-2", "3FF8A3D70A3D70A3D70A", "round(1 / 100)"},
      {"0e0004999", "00000000000000000000", "leading zeros of the exponent do not count"},
      {"1e-4999", "00000000000000000000", "underflow to zero is no failure"},
      {"1e-4940", "00000000000663278E62", "a denormal"},
      {"18446744073709551617", "403F8000000000000000", "2^64 + 1: the tie goes to the even significand"},
      {"18446744073709551619", "403F8000000000000002", "2^64 + 3 gives 2^64 + 4"},
      {"1e33", "406CC5371912364CE306", "bound to the order of the scaling, one unit above the nearest"},
      {"1e4932", "7FFED72CB2A95C7EF6CD", "near the top of the extended range"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string("'") + t.text + "': " + t.why);
    EXPECT_EQ(ExtendedHex(TextToNumber(t.text)), t.hex);
  }
}

TEST_F(TextToNumberTest, RejectedTextsQuoteTheTextAsTyped) {
  const char* rejected[] = {"",    "   ",   "+",     "e5",    "\t1",   "1,5",   "1 000", "- 5", "1e 5",
                            "1.2.3", "1e--5", "++1", "1-",   "0x10",  "1d5",   "1e5000", "1e-5000",
                            "1.2e4932", "1e4933", "-1e4933"};
  for (const char* text : rejected) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ConvertErrorOf(text), std::string("'") + text + kSuffix);
  }
  // An empty view may carry no storage at all.
  EXPECT_THROW(TextToNumber(std::string_view{}), EConvertError);
}

TEST_F(TextToNumberTest, BothDecimalMarks) {
  const NumberOptions comma{U','}, point{U'.'};
  EXPECT_EQ(ExtendedHex(TextToNumber("1,5", comma)), "3FFFC000000000000000");
  EXPECT_EQ(ConvertErrorOf("1.5", comma), "'1.5" + kSuffix);
  EXPECT_EQ(ExtendedHex(TextToNumber("1.5", point)), "3FFFC000000000000000");
  EXPECT_EQ(ConvertErrorOf("1,5", point), "'1,5" + kSuffix);
  // The forms without options read the program-wide mark, "." until start-up reads another.
  EXPECT_EQ(ExtendedHex(TextToNumber("1.5")), "3FFFC000000000000000");
  EXPECT_TRUE(TextToSixByte("1,5", comma) == TextToSixByte("1.5"));
}

TEST_F(TextToNumberTest, OnlyTheFirst63CharactersAreExamined) {
  EXPECT_EQ(ExtendedHex(TextToNumber("1" + std::string(63, '0'))), ExtendedHex(TextToNumber("1" + std::string(62, '0'))));
  EXPECT_EQ(ExtendedHex(TextToNumber("1" + std::string(62, ' ') + "x")), "3FFF8000000000000000");
  const std::string spacesThenOne = std::string(63, ' ') + "1";
  EXPECT_EQ(ConvertErrorOf(spacesThenOne), "'" + spacesThenOne + kSuffix);  // all 64 characters shown
}

TEST_F(TextToNumberTest, TheMessageIsCutTo255Characters) {
  const std::string text217(217, 'x');
  const std::string whole = ConvertErrorOf(text217);
  EXPECT_EQ(whole.size(), 255u);
  EXPECT_EQ(whole, "'" + text217 + kSuffix);

  const std::string text255(255, 'y');
  EXPECT_EQ(ConvertErrorOf(text255), "'" + std::string(254, 'y'));
  // A longer text is read as its first 255 characters.
  EXPECT_EQ(ConvertErrorOf(std::string(1000, 'y')), "'" + std::string(254, 'y'));
}

// Where the message quotes the text is the error's own, so that a box can set the text apart
// without reading the fixed words: the quote holds as much of the text as the cut message
// does, apostrophes and those very words included.
TEST_F(TextToNumberTest, TheErrorKeepsWhereItQuotesTheText) {
  std::string accents;
  for (int i = 0; i < 254; ++i) accents += "é";
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"abc", "abc"},
      {"", ""},
      {"x" + kSuffix, "x" + kSuffix},
      {std::string(240, 'x'), std::string(240, 'x')},  // the closing words cut short
      {std::string(300, 'y'), std::string(254, 'y')},  // the closing words cut off
      {std::string(253, 'x') + "'yy", std::string(253, 'x') + "'"},
      {accents + "éé", accents},
      {"\xFF" "1", "\uFFFD1"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.text);
    try {
      TextToNumber(t.text);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.QuotedText(), t.quoted);
      EXPECT_EQ(error.Message().substr(0, error.QuotedBegin()), "'");
      EXPECT_EQ(error.QuotedText().data(), error.Message().data() + error.QuotedBegin());
    }
  }
}

TEST_F(TextToNumberTest, CharactersAreCodePointsNeverBytes) {
  // A character outside ASCII is never part of a number.
  for (const char* text : {"１", "1é", "\xC2\xA0" "1", "٣"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ConvertErrorOf(text), std::string("'") + text + kSuffix);
  }
  // The cut of the message counts characters and never splits one.
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "é";
  std::string expected = "'";
  for (int i = 0; i < 254; ++i) expected += "é";
  EXPECT_EQ(ConvertErrorOf(accents), expected);
  // The 63 examined are characters too: with a two-byte mark, an x as the 63rd character
  // is examined although it is the 64th byte.
  const NumberOptions arabic{U'٫'};
  EXPECT_EQ(ExtendedHex(TextToNumber("1٫5", arabic)), "3FFFC000000000000000");
  const std::string sixtyThree = "1٫" + std::string(60, '0') + "x";
  EXPECT_EQ(ConvertErrorOf(sixtyThree, arabic), "'" + sixtyThree + kSuffix);
}

TEST_F(TextToNumberTest, IllFormedUtf8NeverCrashesNorMakesAnIllFormedMessage) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"\xFF" "1", "\uFFFD1"},
      {"1\xC3", "1\uFFFD"},          // a sequence cut short at the end
      {"\xE2\x82", "\uFFFD\uFFFD"},  // two bytes of a three-byte sequence
      {"\xC0\xAF", "\uFFFD\uFFFD"},  // an overlong encoding
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {std::string("1\0" "2", 3), std::string("1\0" "2", 3)},  // a zero character does not end the text
  };
  for (const auto& t : cases) {
    EXPECT_EQ(ConvertErrorOf(t.text), "'" + t.shown + kSuffix);
  }
}

// A field text's digits are read several at a time where they run long; the scan of decoded
// characters reads them one by one. Every run length, and every byte next to the digits'
// range at every place of a run, gives both the same outcome.
TEST_F(TextToNumberTest, DigitRunsOfEveryLengthReadAsCharactersDo) {
  const auto same = [](const std::string& text) {
    const std::u32string chars(text.begin(), text.end());
    Extended byCharacters{};
    const bool accepted = ScanNumber(chars.c_str(), byCharacters);
    try {
      const Extended value = TextToNumber(text);
      EXPECT_TRUE(accepted) << "'" << text << "' read as " << ExtendedHex(value);
      if (accepted) {
        EXPECT_EQ(ExtendedHex(value), ExtendedHex(byCharacters)) << "'" << text << "'";
      }
    } catch (const EConvertError&) {
      EXPECT_FALSE(accepted) << "'" << text << "' rejected";
    }
  };
  const std::string digits = "9876543210123456789012345";
  for (std::size_t n = 1; n <= digits.size(); ++n) {
    const std::string run = digits.substr(0, n);
    for (const std::string& text : {run, "-" + run, run + ".5", "0." + run, run + "." + run, run + "e-7", " " + run + " "})
      same(text);
    for (std::size_t at = 0; at < n; ++at)
      for (const char odd : {'/', ':', ' ', '.', 'e', '\x80'}) {
        std::string text = run;
        text[at] = odd;
        same(text);
        same("1." + text);
      }
  }
}

TEST_F(TextToNumberTest, ScanNumberLeavesTheValueUnwrittenOnFailure) {
  Extended value = Integer(7);
  EXPECT_FALSE(ScanNumber(U"1x", value));
  EXPECT_FALSE(ScanNumber("1e5000", value));
  EXPECT_EQ(ExtendedHex(value), ExtendedHex(Integer(7)));
  EXPECT_TRUE(ScanNumber(U" +25 ", value));
  EXPECT_EQ(ExtendedHex(value), ExtendedHex(Integer(25)));
  EXPECT_TRUE(ScanNumber("-.5e1", value));
  EXPECT_EQ(ExtendedHex(value), ExtendedHex(Integer(-5)));
}

TEST_F(TextToNumberTest, ScalePowerOfTenFollowsItsFixedOrder) {
  EXPECT_EQ(ExtendedHex(ScalePowerOfTen(Integer(1), 33)), "406CC5371912364CE306");
  EXPECT_EQ(ExtendedHex(ScalePowerOfTen(Integer(1), 32)), "40699DC5ADA82B70B59E");
  EXPECT_EQ(ExtendedHex(ScalePowerOfTen(Integer(3), 0)), "4000C000000000000000");
  EXPECT_EQ(ExtendedHex(ScalePowerOfTen(Integer(1500), -3)), "3FFFC000000000000000");
  EXPECT_EQ(ExtendedHex(ScalePowerOfTen(Integer(1), 4932)), "7FFED72CB2A95C7EF6CD");
  // Beyond the range the scaling overflows to infinity and says so in its flags.
  FloatFlags flags = 0;
  EXPECT_EQ(ExtendedHex(ScalePowerOfTen(Integer(1), 4933, flags)), "7FFF8000000000000000");
  EXPECT_NE(flags & kFlagOverflow, 0);
}

#ifdef VELMORA_TEST_CALLER_FLOAT_STATE
// The tabled powers are the values the unit reads from their hexadecimal literals.
TEST_F(TextToNumberTest, LargePowersAreTheUnitsReadingOfTheirLiterals) {
  const long double literals[] = {0xBEBC200000000000p-37L,   0x8E1BC9BF04000000p-10L,  0x9DC5ADA82B70B59Ep43L,
                                  0xC2781F49FFCFA6D5p149L,   0x93BA47C980E98CE0p362L,  0xAA7EEBFB9DF9DE8Ep787L,
                                  0xE319A0AEA60E91C7p1637L,  0xC976758681750C17p3338L, 0x9E8B3B5DC53D5DE5p6740L,
                                  0xC46052028A20979Bp13543L};
  for (std::size_t k = 0; k < LargePowersOfTen.size(); ++k) {
    Extended expected;
    std::memcpy(&expected.Significand, &literals[k], 8);
    std::memcpy(&expected.SignExponent, reinterpret_cast<const char*>(&literals[k]) + 8, 2);
    EXPECT_EQ(ExtendedHex(LargePowersOfTen[k]), ExtendedHex(expected)) << "entry " << k;
  }
}
#endif

#ifdef VELMORA_TEST_CALLER_FLOAT_STATE
// Whatever the processor's floating-point state, the conversion gives the same outcome and
// leaves that state exactly as it was, on success and on failure.
TEST_F(TextToNumberTest, TheCallersFloatingPointStateNeitherMattersNorChanges) {
  struct CallerState {
    std::uint16_t control;
    std::uint32_t mxcsr;
    const char* why;
  };
  const CallerState states[] = {
      {0x037F, 0x1F80, "the state a process starts with"},
      {0x0F7F, 0x7F80, "round toward zero, and in SSE too"},
      {0x027F, 0x1F80, "53-bit precision, round to nearest"},
      {0x087F, 0x5F80, "round up, and in SSE too"},
      {0x0C72, 0x9FC0, "24-bit precision, three exceptions unmasked; SSE flushing to zero"},
  };
  const std::string texts[] = {"0.1", "1e4000", "x", "1e4933", "123456789012345678901234567", "1e-4940"};
  for (const auto& s : states) {
    for (int flags = 0; flags < 3; ++flags) {
      // A pending invalid flag under an unmasked invalid exception would trap the test itself.
      if (flags == 2 && (s.control & 0x0001) == 0) continue;
      for (const auto& text : texts) {
        SCOPED_TRACE(std::string(s.why) + ", flags case " + std::to_string(flags) + ", '" + text + "'");
        testing::ResetCallerState();
        const std::string expected = ConvertErrorOf(text);
        const std::uint16_t raised = flags == 1 ? 0x20 : flags == 2 ? 0x01 : 0;  // inexact, invalid
        testing::LoadCallerState(s.control, raised, s.mxcsr);
        const std::uint16_t flagsBefore = testing::X87Flags();
        const std::string result = ConvertErrorOf(text);
        const std::uint16_t controlAfter = testing::X87Control();
        const std::uint16_t flagsAfter = testing::X87Flags();
        const std::uint32_t mxcsrAfter = testing::Mxcsr();
        testing::ResetCallerState();
        EXPECT_EQ(result, expected);
        EXPECT_EQ(controlAfter, s.control & testing::kX87ControlMask);
        EXPECT_EQ(flagsAfter, flagsBefore);
        EXPECT_EQ(mxcsrAfter, s.mxcsr);
      }
    }
  }
}
#endif

}  // namespace
}  // namespace velmora
