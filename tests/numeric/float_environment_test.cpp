#include "numeric/float_environment.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <type_traits>

#include "numeric/errors.h"
#include "support/extended_hex.h"

namespace velmora {
namespace {

using testing::ExtendedHex;
using testing::Scaled;

constexpr std::uint16_t kControlMask = 0x1F3F;  // bit 6 is reserved and reads as 1
constexpr std::uint16_t kFlagMask = 0x003F;

class FloatEnvironment : public ::testing::Test {
 protected:
  void SetUp() override { InitFloatEnvironment(); }
  void TearDown() override { InitFloatEnvironment(); }
};

TEST_F(FloatEnvironment, IsExtendedPrecisionRoundToNearestWithEveryFlagClear) {
  EXPECT_EQ(ReadControlWord() & kControlMask, kEnvironmentControlWord & kControlMask);
  EXPECT_EQ(ReadStatusWord() & kFlagMask, 0);
  // 64-bit precision: 1 + 2^-63 is representable; ties go to even.
  EXPECT_EQ(ExtendedHex(AddExtended(1.0L, Scaled(1, -63))), "3FFF8000000000000001");
  EXPECT_EQ(ExtendedHex(AddExtended(1.0L, Scaled(1, -64))), "3FFF8000000000000000");
  EXPECT_EQ(ExtendedHex(AddExtended(Scaled(0x8000000000000001ull, -63), Scaled(1, -64))), "3FFF8000000000000002");
}

TEST_F(FloatEnvironment, OperationsGiveTheirIeeeResults) {
  EXPECT_EQ(ExtendedHex(SubtractExtended(0.0L, 3.0L)), "C000C000000000000000");
  EXPECT_EQ(ExtendedHex(SubtractExtended(5.0L, 3.0L)), "40008000000000000000");
  EXPECT_EQ(ExtendedHex(MultiplyExtended(3.0L, 7.0L)), "4003A800000000000000");
  EXPECT_EQ(ExtendedHex(DivideExtended(1.0L, 4.0L)), "3FFD8000000000000000");
  EXPECT_EQ(ExtendedHex(DivideExtended(1.0L, 3.0L)), "3FFDAAAAAAAAAAAAAAAB");
  EXPECT_EQ(ExtendedHex(SquareRootExtended(2.0L)), "3FFFB504F333F9DE6484");
  EXPECT_EQ(ExtendedHex(SquareRootExtended(16.0L)), "40018000000000000000");
}

struct FaultCase {
  const char* name;
  std::function<Extended()> operation;
  const char* message;
};

template <typename Error>
void ExpectFault(const std::function<Extended()>& operation, const char* message) {
  Extended destination = 42.0L;
  try {
    destination = operation();
    ADD_FAILURE() << "no fault; result " << ExtendedHex(destination);
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), message);
  }
  EXPECT_EQ(destination, 42.0L) << "the faulting result was stored";
  // The fault leaves the environment as it was set up, with no flag pending.
  EXPECT_EQ(ReadControlWord() & kControlMask, kEnvironmentControlWord & kControlMask);
  EXPECT_EQ(ReadStatusWord() & kFlagMask, 0);
}

TEST_F(FloatEnvironment, FaultsEndTheCalculationWithTheirErrorAndRepeat) {
  const Extended huge = LDBL_MAX;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ExpectFault<EInvalidOp>([] { return SquareRootExtended(-4.0L); }, "Invalid floating point operation");
    ExpectFault<EInvalidOp>([] { return DivideExtended(0.0L, 0.0L); }, "Invalid floating point operation");
    ExpectFault<EInvalidOp>([] { return SubtractExtended(__builtin_infl(), __builtin_infl()); },
                            "Invalid floating point operation");
    ExpectFault<EZeroDivide>([] { return DivideExtended(1.0L, 0.0L); }, "Floating point division by zero");
    ExpectFault<EZeroDivide>([] { return DivideExtended(-2.0L, 0.0L); }, "Floating point division by zero");
    ExpectFault<EOverflow>([huge] { return MultiplyExtended(huge, 2.0L); }, "Floating point overflow");
    ExpectFault<EOverflow>([huge] { return AddExtended(huge, huge); }, "Floating point overflow");
    ExpectFault<EOverflow>([huge] { return DivideExtended(huge, 0.5L); }, "Floating point overflow");
    // The next ordinary calculation after a fault is exact.
    EXPECT_EQ(ExtendedHex(DivideExtended(1.0L, 3.0L)), "3FFDAAAAAAAAAAAAAAAB");
  }
}

TEST_F(FloatEnvironment, AFaultWhoseResultIsUnusedStillEndsTheCalculation) {
  EXPECT_THROW(DivideExtended(1.0L, 0.0L), EZeroDivide);
  EXPECT_THROW(SquareRootExtended(-1.0L), EInvalidOp);
}

TEST_F(FloatEnvironment, UnderflowDenormalsAndInexactResultsAreNoFaults) {
  const Extended tiny = Scaled(1, -16000);
  EXPECT_EQ(ExtendedHex(MultiplyExtended(tiny, tiny)), "00000000000000000000");
  EXPECT_EQ(ExtendedHex(DivideExtended(Scaled(1, -16382), 4.0L)), "00002000000000000000");  // a denormal
  EXPECT_EQ(ExtendedHex(MultiplyExtended(Scaled(1, -16400), 2.0L)), ExtendedHex(Scaled(1, -16399)));
  EXPECT_NO_THROW(DivideExtended(2.0L, 3.0L));
}

TEST_F(FloatEnvironment, FaultHandlerRaisesByCodeAndResetsTheUnit) {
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
    SCOPED_TRACE(static_cast<int>(t.code));
    LoadControlWord(0x0F7F);  // round toward zero, a setting the fault must not leave behind
    try {
      FloatFaultHandler(t.code);
    } catch (const EMathError& error) {
      EXPECT_STREQ(error.what(), t.message);
    }
    EXPECT_EQ(ReadControlWord() & kControlMask, kEnvironmentControlWord & kControlMask);
  }
  EXPECT_THROW(FloatFaultHandler(kFaultZeroDivide), EZeroDivide);
  EXPECT_THROW(FloatFaultHandler(kFaultOverflow), EOverflow);
  EXPECT_THROW(FloatFaultHandler(kFaultUnderflow), EUnderflow);
  EXPECT_THROW(FloatFaultHandler(0x90), EInvalidOp);
}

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

}  // namespace
}  // namespace velmora
