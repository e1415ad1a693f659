// The solve command without a window: three field texts in, two root texts out.
#pragma once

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

}  // namespace velmora
