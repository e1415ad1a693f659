// The integer arithmetic that stands in for the unit in the common cases of both
// conversions must agree with the unit bit for bit. Each test sets one against the other
// over the whole range it serves.
#include "numeric/exact_rounding.h"

#include <gtest/gtest.h>

#include <random>

#include "numeric/numeric.h"
#include "support/extended_hex.h"

namespace velmora {
namespace {

using testing::ExtendedHex;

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
    EXPECT_EQ(ExtendedHex(exact::ToExtended(exact::ScaledPowerOfTen(k))), ExtendedHex(ScalePowerOfTen(1.0L, k)))
        << "10^" << k;
  }
}

TEST_F(ExactRounding, ProductsAndQuotientsRoundAsTheUnitDoes) {
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t a = Operand(), b = Operand();
    const Extended ea = exact::FromInteger(a), eb = exact::FromInteger(b);
    ASSERT_EQ(ExtendedHex(exact::ToExtended(exact::RoundProduct(a, b))), ExtendedHex(MultiplyExtended(ea, eb)))
        << a << " * " << b;
    ASSERT_EQ(ExtendedHex(exact::ToExtended(exact::RoundQuotient(a, b))), ExtendedHex(DivideExtended(ea, eb)))
        << a << " / " << b;
  }
}

TEST_F(ExactRounding, ScanScalingAgreesWithTheUnit) {
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t m = Operand();
    const int e = static_cast<int>(random() % 113) - 56;
    const std::string text = std::to_string(m) + "e" + std::to_string(e);
    ASSERT_EQ(ExtendedHex(TextToNumber(text)), ExtendedHex(ScalePowerOfTen(exact::FromInteger(m), e))) << text;
  }
}

TEST_F(ExactRounding, DigitsOfEverySixByteExponentAgreeWithTheUnit) {
  for (int exponentByte = 1; exponentByte <= 255; ++exponentByte) {
    for (int i = 0; i < 1500; ++i) {
      std::uint64_t fraction = Operand() & 0x7FFFFFFFFFull;
      if (i == 0) fraction = 0;
      if (i == 1) fraction = 0x7FFFFFFFFFull;
      SixByteReal r{};
      r.Bytes[0] = static_cast<std::uint8_t>(exponentByte);
      for (int b = 0; b < 5; ++b)
        r.Bytes[static_cast<std::size_t>(b + 1)] = static_cast<std::uint8_t>(fraction >> (8 * b));
      const Extended v = SixByteToExtended(r);
      const DecimalForm fast = MakeDecimalForm(v);
      const DecimalForm unit = detail::MakeDecimalFormOnTheUnit(v);
      ASSERT_EQ(fast.Exponent, unit.Exponent) << ExtendedHex(v);
      ASSERT_STREQ(fast.Digits.data(), unit.Digits.data()) << ExtendedHex(v);
    }
  }
}

}  // namespace
}  // namespace velmora
