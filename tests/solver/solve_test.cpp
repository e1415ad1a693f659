#include "solver/solve.h"

#include <gtest/gtest.h>

#include <string>

#include "numeric/numeric.h"
#include "support/extended_hex.h"

namespace velmora {
namespace {

using testing::SixByteHex;

class SolveTest : public ::testing::Test {
 protected:
  void SetUp() override { InitFloatEnvironment(); }
  SolverState state;
};

struct RootsCase {
  const char* a;
  const char* b;
  const char* c;
  const char* x1;
  const char* x2;
  const char* why;
};

TEST_F(SolveTest, RootsAreTheFormulasAfterSixByteRounding) {
  const RootsCase cases[] = {
      {"1", "-3", "2", "2", "1", "the typical case"},
      {"1", "2", "1", "-1", "-1", "a double root"},
      {"1", "0", "-4", "2", "-2", "B = 0"},
      {"-1", "0", "4", "-2", "2", "A < 0: X1 is the smaller root"},
      {"2", "0", "0", "0", "0", "zero roots are stored as +0, never shown as -0"},
      {"1", "0", "-2", "1.41421356237333", "-1.41421356237333", "the six-byte rounding shows in 15 digits"},
      {"1", "-1", "-1", "1.61803398875054", "-0.61803398874963", ""},
      {"3", "2", "-1", "0.333333333333485", "-1", ""},
      {"1.7e38", "1e-38", "0", "0", "0", "X2 underflows to zero without a message"},
      // The root whose sum cancels is taken from C / (A × the other root).
      {"1", "1099511627776", "1", "-9.09494701772928E-13", "-1099511627776", "u = 0 for X1"},
      {"1", "1000000", "1", "-1.000000000001E-6", "-999999.999999046", "X1 wrong from the 9th digit by the formula"},
      {"1", "10000000000", "1", "-1.00000000000008E-10", "-10000000000", "u = 0 again"},
      {"-1", "-1099511627776", "-1", "-1099511627776", "-9.09494701772928E-13", "A < 0: the cancelled root is X2"},
      {"1", "-1099511627776", "1", "1099511627776", "9.09494701772928E-13", "B < 0: the cancelled root is X2"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.a) + ", " + t.b + ", " + t.c + " (" + t.why + ")");
    Solve(state, t.a, t.b, t.c);
    EXPECT_EQ(state.X1Text, t.x1);
    EXPECT_EQ(state.X2Text, t.x2);
  }
}

// The mark the caller hands down reads the coefficients and writes the roots; the form
// without it keeps to the program-wide mark.
TEST_F(SolveTest, TheDecimalMarkIsTheCallers) {
  Solve(state, "2", "-4", "1,5", {U','});
  EXPECT_EQ(state.X1Text, "1,5");
  EXPECT_EQ(state.X2Text, "0,5");
  Solve(state, "1", "0", "-2", {U'٫'});
  EXPECT_EQ(state.X1Text, "1٫41421356237333");
  EXPECT_THROW(Solve(state, "2", "-4", "1.5", {U','}), EConvertError);
  Solve(state, "2", "-4", "1.5");
  EXPECT_EQ(state.X1Text, "1.5");
}

TEST_F(SolveTest, FaultsCarryTheirMessages) {
  struct FaultCase {
    const char* a;
    const char* b;
    const char* c;
    const char* message;
  };
  const FaultCase cases[] = {
      {"1", "0", "1", "Invalid floating point operation"},  // negative discriminant
      {"0", "2", "1", "Invalid floating point operation"},  // 0 / 0
      {"0", "-2", "1", "Floating point division by zero"},
      {"0", "0", "5", "Invalid floating point operation"},
      {"1e-40", "1", "1", "Invalid floating point operation"},  // A stored as zero
      {"1e39", "1", "1", "Floating point overflow"},              // A beyond six-byte range
      {"1e-38", "1e38", "1", "Floating point overflow"},          // X2 beyond six-byte range
      {"abc", "x", "y", "'abc' is not a valid floating point value"},
      {"5", "x", "y", "'x' is not a valid floating point value"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.a) + ", " + t.b + ", " + t.c);
    try {
      Solve(state, t.a, t.b, t.c);
      ADD_FAILURE() << "no fault; roots " << state.X1Text << ", " << state.X2Text;
    } catch (const Exception& error) {
      EXPECT_STREQ(error.what(), t.message);
    }
    // After a fault the environment holds again: an ordinary solve is exact.
    Solve(state, "1", "0", "-2");
    EXPECT_EQ(state.X1Text, "1.41421356237333");
  }
}

// The form that returns its fault leaves the state as Solve does and names the same fault
// with the same message, without raising.
TEST_F(SolveTest, AFaultCanBeTakenAsAValue) {
  const struct {
    const char* a;
    const char* b;
    const char* c;
    SolveFault fault;
  } cases[] = {
      {"1", "-3", "2", SolveFault::None},
      {"1", "0", "1", SolveFault::InvalidOp},
      {"0", "-2", "1", SolveFault::ZeroDivide},
      {"0", "0", "5", SolveFault::InvalidOp},
      {"1e39", "1", "1", SolveFault::Overflow},      // a coefficient beyond the six-byte range
      {"1e-38", "1e38", "1", SolveFault::Overflow},  // X2 beyond it, X1 stored
      {"abc", "1", "1", SolveFault::ANotANumber},
      {"5", "x", "y", SolveFault::BNotANumber},
      {"5", "1", "1,5", SolveFault::CNotANumber},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.a) + ", " + t.b + ", " + t.c);
    SolverState raising, returning;
    Solve(raising, "2", "-4", "1.5");
    Solve(returning, "2", "-4", "1.5");
    std::string raised;
    try {
      Solve(raising, t.a, t.b, t.c);
    } catch (const Exception& error) {
      raised = error.Message();
    }
    const SolveFault fault = SolveReportingFault(returning, t.a, t.b, t.c, {U'.'});
    EXPECT_EQ(fault, t.fault);
    EXPECT_EQ(SolveFaultMessage(returning, fault), raised);
    for (const auto& [mine, theirs] : {std::pair{&returning.A, &raising.A}, {&returning.B, &raising.B},
                                       {&returning.C, &raising.C}, {&returning.X1, &raising.X1},
                                       {&returning.X2, &raising.X2}})
      EXPECT_EQ(SixByteHex(*mine), SixByteHex(*theirs));
    EXPECT_EQ(returning.AText + "|" + returning.BText + "|" + returning.CText + "|" + returning.X1Text + "|" +
                  returning.X2Text,
              raising.AText + "|" + raising.BText + "|" + raising.CText + "|" + raising.X1Text + "|" +
                  raising.X2Text);
  }
}

TEST_F(SolveTest, FaultsRaiseTheirOwnClasses) {
  EXPECT_THROW(Solve(state, "1", "0", "1"), EInvalidOp);
  EXPECT_THROW(Solve(state, "0", "-2", "1"), EZeroDivide);
  EXPECT_THROW(Solve(state, "1e39", "1", "1"), EOverflow);
  EXPECT_THROW(Solve(state, "x", "1", "1"), EConvertError);
}

TEST_F(SolveTest, AFaultKeepsWhatWasWrittenBeforeIt) {
  Solve(state, "1", "-3", "2");
  const SolverState before = state;

  EXPECT_THROW(Solve(state, "4", "x", "7"), EConvertError);
  EXPECT_EQ(state.AText, "4");
  EXPECT_EQ(state.BText, "x");
  EXPECT_EQ(state.CText, "7");                       // all three texts are read first
  EXPECT_EQ(SixByteHex(state.A), "830000000000");    // A was stored
  EXPECT_EQ(SixByteHex(state.B), SixByteHex(before.B));  // B and C were not
  EXPECT_EQ(SixByteHex(state.C), SixByteHex(before.C));
  EXPECT_EQ(state.X1Text, "2");
  EXPECT_EQ(state.X2Text, "1");

  // X1 is stored, X2 overflows: X1 keeps its new value, X2 and both texts their old ones.
  EXPECT_THROW(Solve(state, "1e-38", "1e38", "1"), EOverflow);
  EXPECT_NE(SixByteHex(state.X1), SixByteHex(before.X1));
  EXPECT_EQ(SixByteHex(state.X2), SixByteHex(before.X2));
  EXPECT_EQ(state.X1Text, "2");
  EXPECT_EQ(state.X2Text, "1");
}

TEST_F(SolveTest, FieldTextsAreReadAsTheirFirst255Characters) {
  // 254 spaces then "1" fits; the scan then sees only its first 63 characters.
  const std::string longA = std::string(300, ' ');
  EXPECT_THROW(Solve(state, longA, "1", "1"), EConvertError);
  EXPECT_EQ(state.AText.size(), 255u);

  // Characters, not bytes: 300 two-byte characters are cut to 255 whole ones.
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += "\xC3\xA9";  // é
  EXPECT_THROW(Solve(state, "1", wide, "1"), EConvertError);
  EXPECT_EQ(state.BText.size(), 510u);
}

TEST_F(SolveTest, SolvingTwiceGivesTheSameTexts) {
  Solve(state, "3", "2", "-1");
  const std::string x1 = state.X1Text, x2 = state.X2Text;
  Solve(state, "3", "2", "-1");
  EXPECT_EQ(state.X1Text, x1);
  EXPECT_EQ(state.X2Text, x2);
}

}  // namespace
}  // namespace velmora
