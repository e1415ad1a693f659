// The cases the extended arithmetic is checked on against the x87: every operation as one
// call, the boundary operands, and weighted random operands in the manner of TestFloat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/extended_arithmetic.h"

namespace velmora::testing {

enum class Operation { Add, Subtract, Multiply, Divide, SquareRoot, Compare, RoundToInteger, ToInt64, FromInt64 };
constexpr Operation kAllOperations[] = {Operation::Add,        Operation::Subtract, Operation::Multiply,
                                        Operation::Divide,     Operation::SquareRoot, Operation::Compare,
                                        Operation::RoundToInteger, Operation::ToInt64, Operation::FromInt64};

std::string_view NameOf(Operation op);
bool ParseOperation(std::string_view name, Operation& op);
bool IsBinary(Operation op);

// For FromInt64 the integer is a.Significand; b is unused by the one-operand operations.
struct Case {
  Extended A;
  Extended B;
};

// Compare gives its order and ToInt64 its integer in Value.Significand.
struct Outcome {
  Extended Value;
  FloatFlags Flags = 0;
  bool operator==(const Outcome& other) const {
    return Value.Significand == other.Value.Significand && Value.SignExponent == other.Value.SignExponent &&
           Flags == other.Flags;
  }
};

Outcome RunSoftware(Operation op, const Case& c);

std::string Hex(Extended value);
bool ParseHex(std::string_view text, Extended& value);
std::string Describe(Operation op, const Case& c, const Outcome& expected, const Outcome& actual);

// Every pair (or single operand) of the boundary patterns: exponent edges, the top and
// bottom of the range, denormal edges, zeros, infinities and NaNs.
std::vector<Case> BoundaryCases(Operation op);

// Operands weighted towards what goes wrong: results near the range's ends, ties and near
// ties at the rounding bit, cancellation, values near integers; plus plain random bits.
class CaseGenerator {
 public:
  CaseGenerator(Operation op, std::uint64_t seed);
  Case Next();

 private:
  std::uint64_t Bits();
  std::uint64_t Below(std::uint64_t n) { return Bits() % n; }
  Extended Operand();
  std::uint64_t Significand();
  Extended Target();
  Extended Near(Extended target, int ulps);
  Operation op_;
  std::uint64_t state_;
};

}  // namespace velmora::testing
