// The solve command and both conversions give the program's own results whatever
// floating-point state the rest of the process left in the processor: another library's
// precision or rounding, unmasked exceptions, pending flags. Each case was once measured to
// go wrong while the computation ran on the x87 unit itself.
#include <gtest/gtest.h>

#include <string>

#include "numeric/numeric.h"
#include "solver/solve.h"
#include "support/caller_float_state.h"
#include "support/extended_hex.h"

#ifdef VELMORA_TEST_CALLER_FLOAT_STATE

namespace velmora {
namespace {

using testing::SixByteHex;

struct Outcome {
  std::string X1Text, X2Text, Error;
  std::string X1, X2;  // the stored roots, as their six bytes
};

Outcome SolveUnder(std::uint16_t control, std::uint32_t mxcsr, const char* a, const char* b, const char* c) {
  SolverState state;
  Outcome o;
  testing::LoadCallerState(control, 0, mxcsr);
  try {
    Solve(state, a, b, c);
  } catch (const Exception& error) {
    o.Error = error.what();
  }
  const std::uint16_t controlAfter = testing::X87Control();
  const std::uint32_t mxcsrAfter = testing::Mxcsr();
  testing::ResetCallerState();
  EXPECT_EQ(controlAfter, control & testing::kX87ControlMask) << "the caller's control word changed";
  EXPECT_EQ(mxcsrAfter, mxcsr) << "the caller's MXCSR changed";
  o.X1Text = state.X1Text;
  o.X2Text = state.X2Text;
  o.X1 = SixByteHex(state.X1);
  o.X2 = SixByteHex(state.X2);
  return o;
}

class CallerFloatState : public ::testing::Test {
 protected:
  void SetUp() override { InitFloatEnvironment(); }
  void TearDown() override { testing::ResetCallerState(); }
};

TEST_F(CallerFloatState, TwentyFourBitPrecisionGivesTheProgramsDigits) {
  const Outcome o = SolveUnder(0x007F, testing::kDefaultMxcsr, "1", "0", "-2");
  EXPECT_EQ(o.Error, "");
  EXPECT_EQ(o.X1Text, "1.41421356237333");  // not 1.41421353816986, √2 to 24 bits
  EXPECT_EQ(o.X2Text, "-1.41421356237333");
}

TEST_F(CallerFloatState, RoundingDownGivesTheProgramsOwnOutcome) {
  // X1 = 0 is stored, then X2, about -10^76, cannot be: the program's own outcome, with X1's
  // six bytes written before the fault.
  const Outcome own = SolveUnder(0x037F, testing::kDefaultMxcsr, "1e-38", "1e38", "1");
  EXPECT_EQ(own.Error, "Floating point overflow");
  EXPECT_EQ(own.X1, "000000000000");
  for (const std::uint16_t control : {0x077F, 0x0B7F, 0x0F7F}) {  // down, up, toward zero
    SCOPED_TRACE(control);
    const Outcome o = SolveUnder(control, 0x3F80, "1e-38", "1e38", "1");
    EXPECT_EQ(o.Error, own.Error);
    EXPECT_EQ(o.X1, own.X1);
    EXPECT_EQ(o.X2, own.X2);
  }
}

TEST_F(CallerFloatState, UnmaskedExceptionsRaiseTheErrorNotASignal) {
  // 0x0372: invalid operation, division by zero and overflow unmasked in the unit.
  EXPECT_EQ(SolveUnder(0x0372, testing::kDefaultMxcsr, "1", "0", "1").Error, "Invalid floating point operation");
  EXPECT_EQ(SolveUnder(0x0372, testing::kDefaultMxcsr, "0", "-2", "1").Error, "Floating point division by zero");
  EXPECT_EQ(SolveUnder(0x0360, 0x0000, "1e39", "1", "1").Error, "Floating point overflow");  // and in SSE too
  const Outcome after = SolveUnder(0x0360, 0x0000, "1", "-3", "2");
  EXPECT_EQ(after.X1Text, "2");
  EXPECT_EQ(after.X2Text, "1");
}

// The whole solve and both conversions, bit for bit the same under every caller state.
TEST_F(CallerFloatState, EveryResultIsTheSameUnderEveryCallerState) {
  struct State {
    std::uint16_t control;
    std::uint16_t flags;
    std::uint32_t mxcsr;
  };
  const State states[] = {
      {0x037F, 0x00, 0x1F80}, {0x007F, 0x3F, 0x1F80}, {0x027F, 0x20, 0x9FC0}, {0x077F, 0x00, 0x3F80},
      {0x0B7F, 0x10, 0x5F80}, {0x0F7F, 0x01, 0x7F80}, {0x0372, 0x00, 0x1F80}, {0x1C60, 0x00, 0x0040},
  };
  const char* texts[] = {"1", "0.1", "-2.5e-7", "1e4000", "1e-4940", "123456789012345678901234567", "1e4933", "x"};
  const char* equations[][3] = {{"1", "-3", "2"}, {"1", "0", "-2"}, {"3", "2", "-1"}, {"1", "1099511627776", "1"},
                                {"1", "0", "1"},  {"0", "-2", "1"}, {"1e-38", "1e38", "1"}, {"1.7e38", "1e-38", "0"}};
  const auto run = [&](const State& s) {
    std::string out;
    for (const char* text : texts) {
      testing::LoadCallerState(s.control, s.flags, s.mxcsr);
      std::string result;
      try {
        const Extended value = TextToNumber(text);
        result = testing::ExtendedHex(value) + " " + NumberToText(value);
      } catch (const Exception& error) {
        result = error.what();
      }
      const std::uint16_t flags = testing::X87Flags();
      testing::ResetCallerState();
      EXPECT_EQ(flags, s.flags & s.control & testing::kX87FlagMask) << "the caller's flags changed: " << text;
      out += result + "\n";
    }
    for (const auto& e : equations) {
      const Outcome o = SolveUnder(s.control, s.mxcsr, e[0], e[1], e[2]);
      out += o.X1Text + " " + o.X2Text + " " + o.X1 + " " + o.X2 + " " + o.Error + "\n";
    }
    return out;
  };
  const std::string own = run(states[0]);
  for (const State& s : states) {
    SCOPED_TRACE(::testing::Message() << std::hex << s.control << " " << s.flags << " " << s.mxcsr);
    EXPECT_EQ(run(s), own);
  }
}

}  // namespace
}  // namespace velmora

#endif
