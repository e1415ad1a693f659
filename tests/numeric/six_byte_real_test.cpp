/*
 * Checks the conversion between Extended and the six-byte real in both directions, mostly by
 * comparing bytes as hexadecimal text. ExtendedToSixByte rounds to 40 significant bits, turns
 * values too small into +0 and throws EOverflow for those too large. SixByteToExtended is exact,
 * so widening and then narrowing must return the same bytes unless the exponent byte is 0.
 */
#include "numeric/six_byte_real.h"

#include <gtest/gtest.h>

#include "numeric/errors.h"
#include "support/extended_hex.h"

namespace velmora {
namespace {

using testing::ExtendedFromHex;
using testing::ExtendedHex;
using testing::Integer;
using testing::Negated;
using testing::Scaled;
using testing::SixByteFromHex;
using testing::SixByteHex;

struct EncodingCase {
  Extended value;
  const char* bytes;
  const char* why;
};

// Values that are six-byte reals: they are stored exactly and read back as themselves.
TEST(SixByteReal, EncodesExactValuesInItsByteOrder) {
  // The exponent byte is the power of two plus 129, and the leading 1 of the significand is not
  // stored. 10 is 1.25 x 2^3, so byte 0 is 3 + 129 = 0x84 and the fraction 0.25 is bit 5 of byte
  // 5, 0x20.
  const EncodingCase cases[] = {
      {Integer(1), "810000000000", ""},
      {Integer(-1), "810000000080", "sign in bit 7 of byte 5"},
      {Scaled(1, -1), "800000000000", ""},
      {Integer(2), "820000000000", ""},
      {Integer(3), "820000000040", "fraction's top bit is bit 6 of byte 5"},
      {Integer(10), "840000000020", ""},
      {Integer(100), "870000000048", ""},
      {Scaled(1, -128), "010000000000", "smallest positive value"},
      {Scaled((1ull << 40) - 1, 87), "FFFFFFFFFF7F", "largest value, (2 - 2^-39) x 2^126"},
      {Negated(Scaled((1ull << 40) - 1, 87)), "FFFFFFFFFFFF", "its negative"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.bytes);
    EXPECT_EQ(SixByteHex(ExtendedToSixByte(t.value)), t.bytes) << t.why;
    EXPECT_EQ(ExtendedHex(SixByteToExtended(SixByteFromHex(t.bytes))), ExtendedHex(t.value));
  }
}

TEST(SixByteReal, NarrowingRoundsTiesAwayFromZeroOnTheBitsAlone) {
  // Narrowing drops the low 24 bits of the significand and rounds up from 0x800000. For 0.1 these
  // are 0xCCCCCD, so the last kept byte 0xCC becomes 0xCD. The lower limit is decided before
  // rounding: the value just below 2^-128 gives zero although rounding would carry it to 2^-128.
  const EncodingCase cases[] = {
      {Scaled((1ull << 40) + 1, -40), "810100000000", "1 + 2^-40, a tie, goes up"},
      {Negated(Scaled((1ull << 40) + 1, -40)), "810100000080", "and its negative goes away from zero too"},
      {Scaled((1ull << 41) - 1, -40), "820000000000", "2 - 2^-40 carries into the exponent"},
      {ExtendedFromHex("3FFBCCCCCCCCCCCCCCCD"), "7DCDCCCCCC4C", "the extended value nearest to 0.1"},
      {ExtendedFromHex("3F7EFFFFFFFFFFFFFFFF"), "000000000000", "largest extended below 2^-128 gives zero"},
      {Scaled(1, -129), "000000000000", "below the range: zero, no error"},
      {Negated(Scaled(1, -130)), "000000000000", "a negative tiny value gives +0"},
      {Negated(Integer(0)), "000000000000", "there is no negative zero"},
      {Scaled(1, -16445), "000000000000", "an extended denormal"},
      {ExtendedFromHex("407DFFFFFFFFFF3ABF66"), "FFFFFFFFFF7F", "just below 2^127 - 2^86 rounds down to the largest"},
      {ExtendedFromHex("3FFDAAAAAAAAAAAAAAAB"), "7FABAAAAAA2A", "the extended value nearest to 1/3"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.why);
    EXPECT_EQ(SixByteHex(ExtendedToSixByte(t.value)), t.bytes);
  }
}

TEST(SixByteReal, NarrowingOverflowsFrom2To127Minus2To86) {
  // The first value lies midway between the largest six-byte value, 2^127 - 2^87, and 2^127. The
  // tie goes up, and 2^127 would need exponent byte 256.
  const Extended tooLarge[] = {
      Scaled((1ull << 41) - 1, 86),  // 2^127 - 2^86
      Scaled(1, 127),
      ExtendedFromHex("4080BC143FA4E250EB31"),  // nearest to 10^39
      ExtendedFromHex("C080BC143FA4E250EB31"),
      testing::kInfinity,
      testing::kQuietNaN,
  };
  for (Extended v : tooLarge) {
    SCOPED_TRACE(ExtendedHex(v));
    try {
      ExtendedToSixByte(v);
      ADD_FAILURE() << "no overflow";
    } catch (const EOverflow& error) {
      EXPECT_STREQ(error.what(), "Floating point overflow");
    }
  }
}

// The sign bit is ignored too: 9A and FF both have it set.
TEST(SixByteReal, AZeroExponentByteReadsAsPositiveZero) {
  EXPECT_EQ(ExtendedHex(SixByteToExtended(SixByteFromHex("00123456789A"))), "00000000000000000000");
  EXPECT_EQ(ExtendedHex(SixByteToExtended(SixByteFromHex("0000000000FF"))), "00000000000000000000");
}

TEST(SixByteReal, WideningAndNarrowingGivesBackTheSameBytes) {
  // Every exponent byte, with fractions at both ends and in between.
  const std::uint64_t fractions[] = {0, 1, 0x5555555555ull, 0x7FFFFFFFFFull, 0x123456789Aull & 0x7FFFFFFFFFull};
  for (int e = 1; e <= 255; ++e) {
    for (std::uint64_t fraction : fractions) {
      for (int negative = 0; negative <= 1; ++negative) {
        SixByteReal r{};
        r.Bytes[0] = static_cast<std::uint8_t>(e);
        // The fifth byte receives only the fraction's top 7 bits, which leaves bit 7 free for the
        // sign.
        for (int i = 0; i < 5; ++i) r.Bytes[static_cast<std::size_t>(i + 1)] = static_cast<std::uint8_t>(fraction >> (8 * i));
        r.Bytes[5] = static_cast<std::uint8_t>(r.Bytes[5] | (negative ? 0x80 : 0));
        ASSERT_EQ(SixByteHex(ExtendedToSixByte(SixByteToExtended(r))), SixByteHex(r));
      }
    }
  }
}

}  // namespace
}  // namespace velmora
