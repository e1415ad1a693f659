// Every fault of the solve command, a thousand times each in a shuffled order, in one
// process and one solver state, with an ordinary solve after each. A fault must leave
// nothing behind: every ordinary solve gives bit for bit what it gives in a fresh state,
// the environment is the program's, the processor's floating-point state is untouched, and
// the shown roots stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "numeric/numeric.h"
#include "solver/solve.h"
#include "support/caller_float_state.h"

namespace velmora {
namespace {

enum class Outcome { Roots, ConvertError, InvalidOp, ZeroDivide, Overflow, OtherError };

struct Result {
  Outcome Kind = Outcome::Roots;
  std::string Message;
};

Result RunSolve(SolverState& state, const std::string& a, const std::string& b, const std::string& c) {
  try {
    Solve(state, a, b, c);
    return {};
  } catch (const EConvertError& e) {
    return {Outcome::ConvertError, e.Message()};
  } catch (const EInvalidOp& e) {
    return {Outcome::InvalidOp, e.Message()};
  } catch (const EZeroDivide& e) {
    return {Outcome::ZeroDivide, e.Message()};
  } catch (const EOverflow& e) {
    return {Outcome::Overflow, e.Message()};
  } catch (const std::exception& e) {
    return {Outcome::OtherError, e.what()};
  }
}

struct Fault {
  const char* Why;
  std::string A, B, C;
  Outcome Kind;
  std::string Message;
};

const std::vector<Fault>& Faults() {
  static const std::vector<Fault> faults = {
      {"negative discriminant", "1", "0", "1", Outcome::InvalidOp, "Invalid floating point operation"},
      {"0 / 0 (A = 0, B > 0)", "0", "2", "1", Outcome::InvalidOp, "Invalid floating point operation"},
      {"0 / 0 (A = B = 0)", "0", "0", "5", Outcome::InvalidOp, "Invalid floating point operation"},
      {"division by zero (A = 0, B < 0)", "0", "-2", "1", Outcome::ZeroDivide, "Floating point division by zero"},
      {"coefficient A beyond the six-byte range", "1e39", "1", "1", Outcome::Overflow, "Floating point overflow"},
      {"coefficient C beyond the six-byte range", "1", "1", "-2e38", Outcome::Overflow, "Floating point overflow"},
      {"root beyond the six-byte range", "1e-30", "1e30", "0", Outcome::Overflow, "Floating point overflow"},
      {"A not a number", "abc", "1", "1", Outcome::ConvertError, "'abc' is not a valid floating point value"},
      {"B not a number", "1", "x", "1", Outcome::ConvertError, "'x' is not a valid floating point value"},
      {"C beyond the extended range", "1", "1", "1.2e4932", Outcome::ConvertError,
       "'1.2e4932' is not a valid floating point value"},
  };
  return faults;
}

struct Ordinary {
  std::string A, B, C;
};

const std::vector<Ordinary>& OrdinarySolves() {
  static const std::vector<Ordinary> solves = {
      {"1", "-3", "2"},     {"1", "2", "1"},       {"-1", "0", "4"},     {"2", "0", "0"},
      {"1", "0", "-2"},     {"1", "-1", "-1"},     {"3", "2", "-1"},     {"1.7e38", "1e-38", "0"},
      {"0.1", "0.2", "-0.3"}, {" 2.5e1 ", "-1e10", "3"}, {"1e-20", "1", "1"}, {"7", "1e19", "-1e-19"},
  };
  return solves;
}

struct Expected {
  SixByteReal X1, X2;
  std::string X1Text, X2Text;
};

std::uint32_t Seed() {
  if (const char* text = std::getenv("VELMORA_RELIABILITY_SEED")) return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0));
  return std::random_device{}();
}

void ExpectEnvironmentIntact(const char* after) {
  // Faults still end a calculation with their error.
  EXPECT_THROW(DivideExtended(SingleToExtended(1.0f), SingleToExtended(0.0f)), EZeroDivide) << "environment after " << after;
#ifdef VELMORA_TEST_CALLER_FLOAT_STATE
  // The arithmetic is the program's own: the unit keeps the state the process started with.
  EXPECT_EQ(testing::X87Control(), 0x037F & testing::kX87ControlMask) << "x87 control word after " << after;
  EXPECT_EQ(testing::X87Flags(), 0) << "x87 flags raised after " << after;
#endif
}

TEST(FaultRecovery, EveryFaultAThousandTimesLeavesOrdinarySolvesExact) {
  InitFloatEnvironment();

  // What each ordinary solve gives in a state that has seen nothing else.
  std::vector<Expected> expected;
  for (const Ordinary& o : OrdinarySolves()) {
    SolverState fresh;
    const Result r = RunSolve(fresh, o.A, o.B, o.C);
    ASSERT_EQ(r.Kind, Outcome::Roots) << o.A << ", " << o.B << ", " << o.C << ": " << r.Message;
    expected.push_back({fresh.X1, fresh.X2, fresh.X1Text, fresh.X2Text});
  }

  constexpr int kRepeats = 1000;
  std::vector<std::size_t> deck;
  for (std::size_t f = 0; f < Faults().size(); ++f) deck.insert(deck.end(), kRepeats, f);
  const std::uint32_t seed = Seed();
  std::cout << "seed " << seed << " (replay with VELMORA_RELIABILITY_SEED=" << seed << ")\n";
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 random(seed);
  std::shuffle(deck.begin(), deck.end(), random);
  std::uniform_int_distribution<std::size_t> pick(0, OrdinarySolves().size() - 1);

  SolverState state;
  std::size_t last = pick(random);
  {
    const Ordinary& o = OrdinarySolves()[last];
    ASSERT_EQ(RunSolve(state, o.A, o.B, o.C).Kind, Outcome::Roots);
  }
  for (std::size_t step = 0; step < deck.size(); ++step) {
    const Fault& fault = Faults()[deck[step]];
    const Result r = RunSolve(state, fault.A, fault.B, fault.C);
    ASSERT_EQ(r.Kind, fault.Kind) << "step " << step << ", " << fault.Why << ": " << r.Message;
    ASSERT_EQ(r.Message, fault.Message) << "step " << step << ", " << fault.Why;
    // The shown roots change only when a whole solve succeeds.
    ASSERT_EQ(state.X1Text, expected[last].X1Text) << "step " << step << ", " << fault.Why;
    ASSERT_EQ(state.X2Text, expected[last].X2Text) << "step " << step << ", " << fault.Why;
    ExpectEnvironmentIntact(fault.Why);

    last = pick(random);
    const Ordinary& o = OrdinarySolves()[last];
    const Result ok = RunSolve(state, o.A, o.B, o.C);
    ASSERT_EQ(ok.Kind, Outcome::Roots) << "step " << step << " after " << fault.Why << ": " << ok.Message;
    ASSERT_EQ(state.X1, expected[last].X1) << "step " << step << " after " << fault.Why << ": " << o.A << ", " << o.B << ", " << o.C;
    ASSERT_EQ(state.X2, expected[last].X2) << "step " << step << " after " << fault.Why << ": " << o.A << ", " << o.B << ", " << o.C;
    ASSERT_EQ(state.X1Text, expected[last].X1Text) << "step " << step << " after " << fault.Why;
    ASSERT_EQ(state.X2Text, expected[last].X2Text) << "step " << step << " after " << fault.Why;
    ExpectEnvironmentIntact("an ordinary solve");
  }
}

}  // namespace
}  // namespace velmora
