// The solve command without a window: three field texts in, two root texts out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "numeric/decimal_mark.h"
#include "numeric/six_byte_real.h"

namespace velmora {

// What the command keeps between runs. It starts as zero and empty; a run that stops at
// a fault keeps what it wrote before the fault.
struct SolverState {
  SixByteReal A{}, B{}, C{};
  SixByteReal X1{}, X2{};
  std::string AText, BText, CText;
  std::string X1Text, X2Text;
};

// Reads the three texts (each cut to its first 255 characters), converts and stores the
// coefficients, computes both roots in extended precision, stores them as six-byte reals
// and writes their texts, reading and writing numbers with the options' decimal mark.
// Raises the error of the first fault.
void Solve(SolverState& state, std::string_view a, std::string_view b, std::string_view c, NumberOptions options);
// The same with the program-wide DecimalMark.
inline void Solve(SolverState& state, std::string_view a, std::string_view b, std::string_view c) {
  Solve(state, a, b, c, ProgramNumberOptions());
}

// The fault that stopped a run of the solve command, named by the error Solve raises for it.
enum class SolveFault : std::uint8_t {
  None,
  ANotANumber,  // EConvertError quoting AText
  BNotANumber,  // ... BText
  CNotANumber,  // ... CText
  InvalidOp,    // EInvalidOp
  ZeroDivide,   // EZeroDivide
  Overflow,     // EOverflow: of the arithmetic or of a value stored as a six-byte real
};

// Solve for a caller that needs only the message of a fault, such as a program that prints
// it: the same steps with the same state afterwards, but the fault is returned instead of
// raised, so that no exception has to unwind.
SolveFault SolveReportingFault(SolverState& state, std::string_view a, std::string_view b, std::string_view c,
                               NumberOptions options);

// The message of the error Solve raises for a fault, from the state the run left.
std::string SolveFaultMessage(const SolverState& state, SolveFault fault);

}  // namespace velmora
