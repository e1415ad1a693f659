// The integer arithmetic that stands in for the extended operations in the common cases of
// both conversions must agree with them bit for bit. Each test sets one against the other
// over the whole range it serves.
#include "exact_rounding.h"

#include <gtest/gtest.h>

#include <random>

#include "number_to_text_internal.h"
#include "powers_of_ten.h"
#include "numeric/numeric.h"
#include "support/decimal_text.h"
#include "support/extended_hex.h"

namespace velmora {
namespace {

using testing::ExtendedHex;

Extended Exact(std::uint64_t m) { return exact::ToExtended(exact::FromInteger(m)); }

class ExactRounding : public ::testing::Test {
 protected:
  void SetUp() override { InitFloatEnvironment(); }
  std::mt19937_64 random{20261222};

  // Random 64-bit values with runs of equal bits, where ties and carries live.
  std::uint64_t Operand() {
    const std::uint64_t x = random();
    std::uint64_t r;
    switch (random() % 4) {
      case 0: r = x; break;
      case 1: r = x & ~((std::uint64_t{1} << (random() % 63)) - 1); break;
      case 2: r = x | ((std::uint64_t{1} << (random() % 63)) - 1); break;
      default: r = x >> (random() % 64); break;
    }
    return r == 0 ? 1 : r;
  }
};

TEST_F(ExactRounding, TabledPowersAreThoseTheScalingBuilds) {
  for (int k = 0; k <= exact::kLargestTabledPower; ++k) {
    EXPECT_EQ(ExtendedHex(exact::ToExtended(exact::ScaledPowerOfTen(k))), ExtendedHex(ScalePowerOfTen(Exact(1), k)))
        << "10^" << k;
  }
}

TEST_F(ExactRounding, ProductsAndQuotientsRoundAsTheOperationsDo) {
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t a = Operand(), b = Operand();
    const Extended ea = Exact(a), eb = Exact(b);
    ASSERT_EQ(ExtendedHex(exact::ToExtended(exact::RoundProduct(a, b))), ExtendedHex(MultiplyExtended(ea, eb)))
        << a << " * " << b;
    ASSERT_EQ(ExtendedHex(exact::ToExtended(exact::RoundQuotient(a, b))), ExtendedHex(DivideExtended(ea, eb)))
        << a << " / " << b;
  }
}

TEST_F(ExactRounding, ScanScalingAgreesWithTheOperations) {
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t m = Operand();
    const int e = static_cast<int>(random() % 113) - 56;
    const std::string text = std::to_string(m) + "e" + std::to_string(e);
    ASSERT_EQ(ExtendedHex(TextToNumber(text)), ExtendedHex(ScalePowerOfTen(Exact(m), e))) << text;
  }
}

// Mantissas of 19 to 63 digits, whose digit steps round, against the scan's own steps
// M ← round(round(M × 10) + d) done with the extended operations.
TEST_F(ExactRounding, LongMantissasAgreeWithTheOperations) {
  for (int i = 0; i < 30000; ++i) {
    const int digits = 19 + static_cast<int>(random() % 45);
    std::string mantissa;
    for (int k = 0; k < digits; ++k) {
      // Runs of nines and zeros, where carries and ties live, beside random digits.
      const auto kind = random() % 4;
      mantissa += kind == 0 ? '9' : kind == 1 ? '0' : static_cast<char>('0' + random() % 10);
    }
    if (mantissa[0] == '0') mantissa[0] = '1';
    const int e = static_cast<int>(random() % 113) - 56;
    const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
    const std::string text = testing::DecimalText(mantissa, point, e);
    if (text.size() > 63) continue;
    FloatFlags flags = 0;
    Extended m = ext::FromInt64(0);
    for (char c : mantissa) m = ext::Add(ext::Multiply(m, Exact(10), flags), ext::FromInt64(c - '0'), flags);
    const int fraction = point < digits ? digits - point : 0;
    ASSERT_EQ(ExtendedHex(TextToNumber(text)), ExtendedHex(ScalePowerOfTen(m, e - fraction))) << text;
  }
}

// Every carry and tie of a digit step right above 2^64, where the integer gathering ends.
TEST_F(ExactRounding, DigitStepsAgreeWithTheOperations) {
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t m = Operand();
    if (m < (std::uint64_t{1} << 60)) m |= std::uint64_t{1} << 60;
    const unsigned d = static_cast<unsigned>(random() % 10);
    FloatFlags flags = 0;
    const Extended expected = ext::Add(ext::Multiply(Exact(m), Exact(10), flags), ext::FromInt64(d), flags);
    ASSERT_EQ(ExtendedHex(exact::ToExtended(exact::AppendDigit(exact::FromInteger(m), d))), ExtendedHex(expected))
        << m << " then " << d;
  }
}

TEST_F(ExactRounding, DigitsOfEverySixByteExponentAgreeWithTheOperations) {
  for (int exponentByte = 1; exponentByte <= 255; ++exponentByte) {
    for (int i = 0; i < 1500; ++i) {
      std::uint64_t fraction = Operand() & 0x7FFFFFFFFFull;
      if (i == 0) fraction = 0;
      if (i == 1) fraction = 0x7FFFFFFFFFull;
      SixByteReal r{};
      r.Bytes[0] = static_cast<std::uint8_t>(exponentByte);
      for (int b = 0; b < 5; ++b)
        r.Bytes[static_cast<std::size_t>(b + 1)] = static_cast<std::uint8_t>(fraction >> (8 * b));
      const ExtendedFields v = detail::SixByteToFields(r);
      detail::ScaledDigits fast;
      ASSERT_TRUE(detail::ScaleExactly(v, fast)) << ExtendedHex(JoinExtended(v));
      const detail::ScaledDigits reference = detail::ScaleByOperations(v);
      ASSERT_EQ(fast.Exponent, reference.Exponent) << ExtendedHex(JoinExtended(v));
      ASSERT_EQ(fast.Integer, reference.Integer) << ExtendedHex(JoinExtended(v));
    }
  }
}

}  // namespace
}  // namespace velmora
