// Every fault of the solve command, a thousand times each in a shuffled order, in one
// process and one solver state, with an ordinary solve after each. A fault must leave
// nothing behind: every ordinary solve gives bit for bit its known roots, as in a fresh
// state, the environment is the program's, the processor's floating-point state is
// untouched, and the shown roots stay as they were. What a fault does write stays what the
// command writes: the three texts it read, and X1 when storing X2 overflows.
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
#include "support/extended_hex.h"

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

// How far a faulting solve gets before its fault: the roots untouched, or X1 stored (as
// this six-byte real) and X2 kept.
struct Fault {
  const char* Why;
  std::string A, B, C;
  Outcome Kind;
  std::string Message;
  const char* StoredX1 = nullptr;
};

const std::vector<Fault>& Faults() {
  static const std::vector<Fault> faults = {
      {"negative discriminant", "1", "0", "1", Outcome::InvalidOp, "Invalid floating point operation"},
      {"0 / 0 (A = 0, B > 0)", "0", "2", "1", Outcome::InvalidOp, "Invalid floating point operation"},
      {"0 / 0 (A = B = 0)", "0", "0", "5", Outcome::InvalidOp, "Invalid floating point operation"},
      {"division by zero (A = 0, B < 0)", "0", "-2", "1", Outcome::ZeroDivide, "Floating point division by zero"},
      {"coefficient A beyond the six-byte range", "1e39", "1", "1", Outcome::Overflow, "Floating point overflow"},
      {"coefficient C beyond the six-byte range", "1", "1", "-2e38", Outcome::Overflow, "Floating point overflow"},
      {"root beyond the six-byte range", "1e-30", "1e30", "0", Outcome::Overflow, "Floating point overflow",
       "000000000000"},
      {"A not a number", "abc", "1", "1", Outcome::ConvertError, "'abc' is not a valid floating point value"},
      {"B not a number", "1", "x", "1", Outcome::ConvertError, "'x' is not a valid floating point value"},
      {"C beyond the extended range", "1", "1", "1.2e4932", Outcome::ConvertError,
       "'1.2e4932' is not a valid floating point value"},
  };
  return faults;
}

// An ordinary solve and its roots: the six-byte reals (bytes 0 to 5 in hex) and their texts.
struct Ordinary {
  std::string A, B, C;
  const char* X1;
  const char* X2;
  std::string X1Text, X2Text;
};

const std::vector<Ordinary>& OrdinarySolves() {
  static const std::vector<Ordinary> solves = {
      {"1", "-3", "2", "820000000000", "810000000000", "2", "1"},
      {"1", "2", "1", "810000000080", "810000000080", "-1", "-1"},
      {"-1", "0", "4", "820000000080", "820000000000", "-2", "2"},
      {"2", "0", "0", "000000000000", "000000000000", "0", "0"},
      {"1", "0", "-2", "81FA33F30435", "81FA33F304B5", "1.41421356237333", "-1.41421356237333"},
      {"1", "-1", "-1", "81C0DCBC1B4F", "807FB979379E", "1.61803398875054", "-0.61803398874963"},
      {"3", "2", "-1", "7FABAAAAAA2A", "810000000080", "0.333333333333485", "-1"},
      {"1.7e38", "1e-38", "0", "000000000000", "000000000000", "0", "0"},  // X2 below the range
      {"0.1", "0.2", "-0.3", "810000000000", "8200000000C0", "1", "-3"},
      {" 2.5e1 ", "-1e10", "3", "9D000020BC3E", "610E1B3FED24", "400000000", "2.99999999999811E-10"},
      {"1e-20", "1", "1", "810000000080", "C3ACC5EB78AD", "-1", "-9.99999999999486E19"},
      {"7", "1e19", "-1e-19", "0254EDDCC759", "BDC229719A9E", "1.00000000000024E-38", "-1.42857142857105E18"},
  };
  return solves;
}

void ExpectRootsOf(const SolverState& state, const Ordinary& o, const std::string& when) {
  ASSERT_EQ(testing::SixByteHex(state.X1), o.X1) << when << ": " << o.A << ", " << o.B << ", " << o.C;
  ASSERT_EQ(testing::SixByteHex(state.X2), o.X2) << when << ": " << o.A << ", " << o.B << ", " << o.C;
  ASSERT_EQ(state.X1Text, o.X1Text) << when;
  ASSERT_EQ(state.X2Text, o.X2Text) << when;
}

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

  // Each ordinary solve in a state that has seen nothing else.
  for (const Ordinary& o : OrdinarySolves()) {
    SolverState fresh;
    const Result r = RunSolve(fresh, o.A, o.B, o.C);
    ASSERT_EQ(r.Kind, Outcome::Roots) << o.A << ", " << o.B << ", " << o.C << ": " << r.Message;
    ASSERT_NO_FATAL_FAILURE(ExpectRootsOf(fresh, o, "in a fresh state"));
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
    const Ordinary& before = OrdinarySolves()[last];
    const std::string at = "step " + std::to_string(step) + ", " + fault.Why;
    const Result r = RunSolve(state, fault.A, fault.B, fault.C);
    ASSERT_EQ(r.Kind, fault.Kind) << at << ": " << r.Message;
    ASSERT_EQ(r.Message, fault.Message) << at;
    // The texts are read first; the shown roots change only when a whole solve succeeds,
    // and a root is stored only when it was computed.
    ASSERT_EQ(state.AText, fault.A) << at;
    ASSERT_EQ(state.BText, fault.B) << at;
    ASSERT_EQ(state.CText, fault.C) << at;
    ASSERT_EQ(state.X1Text, before.X1Text) << at;
    ASSERT_EQ(state.X2Text, before.X2Text) << at;
    ASSERT_EQ(testing::SixByteHex(state.X1), fault.StoredX1 ? fault.StoredX1 : before.X1) << at;
    ASSERT_EQ(testing::SixByteHex(state.X2), before.X2) << at;
    ExpectEnvironmentIntact(fault.Why);

    last = pick(random);
    const Ordinary& o = OrdinarySolves()[last];
    const Result ok = RunSolve(state, o.A, o.B, o.C);
    ASSERT_EQ(ok.Kind, Outcome::Roots) << at << ", then: " << ok.Message;
    ASSERT_NO_FATAL_FAILURE(ExpectRootsOf(state, o, at + ", then"));
    ExpectEnvironmentIntact("an ordinary solve");
  }
}

}  // namespace
}  // namespace velmora
