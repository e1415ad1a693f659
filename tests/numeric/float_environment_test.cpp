/*
 * Checks that extended calculations round to 64 bits and that invalid operations, zero divides and
 * overflows end in a typed exception, while underflow, denormals and inexact results pass quietly.
 * The fixture initialises the environment before each of its tests. Faults are provoked through a
 * closure, which lets one helper check the exception, its message and the untouched destination,
 * and then repeat the rounding sums to show that the environment survived. Raising from a set of
 * flags and raising from a fault code are tested separately. The last two tests need no
 * environment and stand outside the fixture.
 */
#include "numeric/float_environment.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "numeric/errors.h"
#include "numeric/single_real.h"
#include "support/extended_hex.h"

namespace velmora {
namespace {

using testing::ExtendedHex;
using testing::Integer;
using testing::Scaled;

class FloatEnvironment : public ::testing::Test {
 protected:
  // Runs ahead of every TEST_F body, so no test relies on an earlier one for its setup.
  void SetUp() override { InitFloatEnvironment(); }
};

// What the environment computes in: 64-bit precision, ties to even.
void ExpectExtendedPrecisionRoundToNearest() {
  // 2^-63 is the last place of a 64-bit significand at 1; a 53-bit precision would lose it.
  EXPECT_EQ(ExtendedHex(AddExtended(Integer(1), Scaled(1, -63))), "3FFF8000000000000001");
  // Half a unit above an even significand stays down, which rules out rounding ties away from
  // zero.
  EXPECT_EQ(ExtendedHex(AddExtended(Integer(1), Scaled(1, -64))), "3FFF8000000000000000");
  // Half a unit above an odd significand goes up to 2, which rules out truncation. The three sums
  // together pin down both the precision and the rounding.
  EXPECT_EQ(ExtendedHex(AddExtended(Scaled(0x8000000000000001ull, -63), Scaled(1, -64))), "3FFF8000000000000002");
}

TEST_F(FloatEnvironment, IsExtendedPrecisionRoundToNearest) {
  ExpectExtendedPrecisionRoundToNearest();
}

// The exact results show sign, exponent and significand on small numbers: 3 × 7 = 21 is 1.3125 ×
// 2^4, hence 4003 and A8. One third repeats the digit A without end, and the part cut off is more
// than half a unit, so the last digit becomes B.
TEST_F(FloatEnvironment, OperationsGiveTheirIeeeResults) {
  EXPECT_EQ(ExtendedHex(SubtractExtended(Integer(0), Integer(3))), "C000C000000000000000");
  EXPECT_EQ(ExtendedHex(SubtractExtended(Integer(5), Integer(3))), "40008000000000000000");
  EXPECT_EQ(ExtendedHex(MultiplyExtended(Integer(3), Integer(7))), "4003A800000000000000");
  EXPECT_EQ(ExtendedHex(DivideExtended(Integer(1), Integer(4))), "3FFD8000000000000000");
  EXPECT_EQ(ExtendedHex(DivideExtended(Integer(1), Integer(3))), "3FFDAAAAAAAAAAAAAAAB");
  EXPECT_EQ(ExtendedHex(SquareRootExtended(Integer(2))), "3FFFB504F333F9DE6484");
  EXPECT_EQ(ExtendedHex(SquareRootExtended(Integer(16))), "40018000000000000000");
}

// Error is the class that must be thrown. An exception of an unrelated type is not caught here and
// fails the test through the framework.
template <typename Error>
void ExpectFault(const std::function<Extended()>& operation, const char* message) {
  // A recognisable value that none of the faulting operations yields. The throw must come before
  // the assignment, so it has to be intact afterwards.
  Extended destination = Integer(42);
  try {
    destination = operation();
    ADD_FAILURE() << "no fault; result " << ExtendedHex(destination);
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), message);
  }
  EXPECT_EQ(ExtendedHex(destination), ExtendedHex(Integer(42))) << "the faulting result was stored";
  // The fault leaves the environment as it was set up.
  ExpectExtendedPrecisionRoundToNearest();
}

TEST_F(FloatEnvironment, FaultsEndTheCalculationWithTheirErrorAndRepeat) {
  const Extended huge = testing::kLargestExtended;
  const Extended inf = testing::kInfinity;
  // The rounds repeat the same faults to show that one leaves nothing behind that silences or
  // alters the next.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ExpectFault<EInvalidOp>([] { return SquareRootExtended(Integer(-4)); }, "Invalid floating point operation");
    // Zero over zero is invalid, and not a division by zero as it is for a nonzero dividend.
    ExpectFault<EInvalidOp>([] { return DivideExtended(Integer(0), Integer(0)); }, "Invalid floating point operation");
    ExpectFault<EInvalidOp>([inf] { return SubtractExtended(inf, inf); }, "Invalid floating point operation");
    ExpectFault<EZeroDivide>([] { return DivideExtended(Integer(1), Integer(0)); }, "Floating point division by zero");
    ExpectFault<EZeroDivide>([] { return DivideExtended(Integer(-2), Integer(0)); }, "Floating point division by zero");
    ExpectFault<EOverflow>([huge] { return MultiplyExtended(huge, Integer(2)); }, "Floating point overflow");
    ExpectFault<EOverflow>([huge] { return AddExtended(huge, huge); }, "Floating point overflow");
    // Dividing by one half doubles the largest value, so a quotient can overflow too.
    ExpectFault<EOverflow>([huge] { return DivideExtended(huge, Scaled(1, -1)); }, "Floating point overflow");
    // The next ordinary calculation after a fault is exact.
    EXPECT_EQ(ExtendedHex(DivideExtended(Integer(1), Integer(3))), "3FFDAAAAAAAAAAAAAAAB");
  }
}

// Nothing reads these results, so the fault has to surface from the call itself and not from a
// later use of the value.
TEST_F(FloatEnvironment, AFaultWhoseResultIsUnusedStillEndsTheCalculation) {
  EXPECT_THROW(DivideExtended(Integer(1), Integer(0)), EZeroDivide);
  EXPECT_THROW(SquareRootExtended(Integer(-1)), EInvalidOp);
}

TEST_F(FloatEnvironment, UnderflowDenormalsAndInexactResultsAreNoFaults) {
  // The square is 2^-32000, far below the smallest denormal, 2^-16445, so it becomes zero without
  // an exception.
  const Extended tiny = Scaled(1, -16000);
  EXPECT_EQ(ExtendedHex(MultiplyExtended(tiny, tiny)), "00000000000000000000");
  // 2^-16384 lies two places below the smallest normal: its bit moves from 8000 to 2000 under a
  // zero exponent.
  EXPECT_EQ(ExtendedHex(DivideExtended(Scaled(1, -16382), Integer(4))), "00002000000000000000");  // a denormal
  EXPECT_EQ(ExtendedHex(MultiplyExtended(Scaled(1, -16400), Integer(2))), ExtendedHex(Scaled(1, -16399)));
  EXPECT_NO_THROW(DivideExtended(Integer(2), Integer(3)));
}

// Several flags can be set at once but only one exception can be thrown: invalid goes before zero
// divide, and zero divide before overflow.
TEST_F(FloatEnvironment, RaisingFromFlagsNamesTheFaultOfHighestPriority) {
  struct FlagsCase {
    FloatFlags flags;
    const char* message;
  };
  const FlagsCase cases[] = {
      {kFlagInvalid | kFlagZeroDivide | kFlagOverflow, "Invalid floating point operation"},
      {kFlagZeroDivide | kFlagOverflow | kFlagPrecision, "Floating point division by zero"},
      {kFlagOverflow | kFlagPrecision, "Floating point overflow"},
  };
  for (const auto& t : cases) {
    try {
      RaiseFaultFromFlags(t.flags);
      ADD_FAILURE() << "no fault for flags " << static_cast<int>(t.flags);
    } catch (const EMathError& error) {
      EXPECT_STREQ(error.what(), t.message);
    }
  }
  // Underflow, a denormal operand and an inexact result are no faults.
  EXPECT_NO_THROW(RaiseFaultFromFlags(kFlagUnderflow | kFlagDenormal | kFlagPrecision));
  EXPECT_NO_THROW(RaiseFaultFromFlags(0));
}

// Here underflow does raise an error when its code is passed, unlike the underflow flag in the
// test above. Codes outside the list fall back to the invalid operation error.
TEST_F(FloatEnvironment, FaultHandlerRaisesByCode) {
  struct CodeCase {
    std::uint8_t code;
    const char* message;
  };
  const CodeCase cases[] = {
      {kFaultZeroDivide, "Floating point division by zero"},
      {kFaultOverflow, "Floating point overflow"},
      {kFaultUnderflow, "Floating point underflow"},
      {kFaultInvalid, "Invalid floating point operation"},
      {0x42, "Invalid floating point operation"},  // any code not listed
  };
  for (const auto& t : cases) {
    // The cast makes the trace print a number, since a std::uint8_t would be streamed as a
    // character.
    SCOPED_TRACE(static_cast<int>(t.code));
    try {
      FloatFaultHandler(t.code);
    } catch (const EMathError& error) {
      EXPECT_STREQ(error.what(), t.message);
    }
    ExpectExtendedPrecisionRoundToNearest();
  }
  // The loop catches the common base class and compares messages, so the exact classes are checked
  // here.
  EXPECT_THROW(FloatFaultHandler(kFaultZeroDivide), EZeroDivide);
  EXPECT_THROW(FloatFaultHandler(kFaultOverflow), EOverflow);
  EXPECT_THROW(FloatFaultHandler(kFaultUnderflow), EUnderflow);
  EXPECT_THROW(FloatFaultHandler(0x90), EInvalidOp);
}

// A handler for EMathError receives the four arithmetic faults but not EConvertError, which is its
// sibling. These relations are checked at compile time.
TEST(ErrorClasses, DeriveAsTheProgramCatchesThem) {
  static_assert(std::is_base_of_v<std::exception, Exception>);
  static_assert(std::is_base_of_v<Exception, EConvertError>);
  static_assert(std::is_base_of_v<Exception, EMathError>);
  static_assert(std::is_base_of_v<EMathError, EInvalidOp>);
  static_assert(std::is_base_of_v<EMathError, EZeroDivide>);
  static_assert(std::is_base_of_v<EMathError, EOverflow>);
  static_assert(std::is_base_of_v<EMathError, EUnderflow>);
  static_assert(!std::is_base_of_v<EMathError, EConvertError>);
  const EOverflow error("Floating point overflow");
  EXPECT_STREQ(error.what(), "Floating point overflow");  // exactly the message, nothing added
}

// Widening pads the 24-bit significand with zeros and does not recompute the decimal: 0.1f gives
// CCCCCD followed by zeros, not the extended value of 1/10. The denormal single 2^-149 becomes a
// normal number with exponent 3FFF − 149 = 3F6A.
TEST(SingleConstants, WidenExactlyOnTheirBits) {
  struct WideningCase {
    float value;
    const char* hex;
  };
  const WideningCase cases[] = {
      {0.0f, "00000000000000000000"},  {-0.0f, "80000000000000000000"},
      {2.0f, "40008000000000000000"},  {4.0f, "40018000000000000000"},
      {-1.5f, "BFFFC000000000000000"}, {0.1f, "3FFBCCCCCD0000000000"},
      {1e-45f, "3F6A8000000000000000"},  // the smallest denormal single, 2^-149
  };
  // Hex is compared because −0 and +0 are equal as numbers and would hide a lost sign.
  for (const auto& t : cases) EXPECT_EQ(ExtendedHex(SingleToExtended(t.value)), t.hex) << t.value;
  // Also requires the conversion to be usable in constant expressions; 4 = 2^2 has the exponent
  // 3FFF + 2.
  static_assert(SingleToExtended(4.0f).SignExponent == 0x4001);
}

}  // namespace
}  // namespace velmora
