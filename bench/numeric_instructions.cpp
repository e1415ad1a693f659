// One path of numeric_bench, run a given number of rounds over its inputs and nothing else, so
// that callgrind counts the instructions it takes: bench/numeric_instructions.sh runs each
// twice and divides the difference by the calls.
//   numeric_instructions PATH ROUNDS      (PATH as printed by numeric_instructions --list)
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "numeric/numeric.h"
#include "numeric_inputs.h"
#include "solver/solve.h"

namespace {

using namespace velmora;
using namespace velmora::bench;

// Keeps a result from being optimized away.
volatile std::size_t sink;

// The round is a plain function pointer, so the lambdas in the table cannot capture; what they
// keep between rounds sits in function-local statics.
struct Path {
  const char* name;
  // Must equal the calls one round makes, since --list prints it as the divisor for the
  // instruction count.
  std::size_t callsPerRound;
  void (*round)();
};

// Equations whose discriminant is negative: every solve ends at the square root.
const char* const kFaulting[][3] = {{"1", "0", "1"}, {"2", "1", "3"}, {"1", "-1", "1"}};

const Path kPaths[] = {
    {"TextToNumber", kFieldTexts.size(),
     [] {
       // Reading and writing the volatile sink makes each result count as used. The sum itself
       // means nothing and may wrap.
       for (const auto& text : kFieldTexts) sink = sink + TextToNumber(text).Significand;
     }},
    {"fast_float", kFieldTexts.size(),
     [] {
       for (const auto& text : kFieldTexts) {
         // Starts at 0, so a text the parser rejects without storing a number adds 0 to the sink.
         double value = 0;
         fast_float::from_chars(text.data(), text.data() + text.size(), value);
         sink = sink + static_cast<std::size_t>(value != 0);
       }
     }},
    {"WriteNumberText", kFieldTexts.size(),
     [] {
       // Built in the first round only. Two runs of 10 and 110 rounds both pay for it once, so
       // their difference holds just 100 rounds of calls.
       static const auto values = SixByteValues();
       char text[kNumberTextCapacity];
       for (Extended v : values) sink = sink + WriteNumberText(v, text);
     }},
    {"NumberToText", kFieldTexts.size(),
     [] {
       static const auto values = SixByteValues();
       for (Extended v : values) sink = sink + NumberToText(v).size();
     }},
    {"to_chars", kFieldTexts.size(),
     [] {
       static const auto values = DoubleValues();
       char text[64];
       for (double v : values)
         sink = sink + static_cast<std::size_t>(
                           std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr - text);
     }},
    {"Solve", kEquations.size(),
     [] {
       // Constructed once as well, then reused by every later solve.
       static SolverState state;
       for (const auto& e : kEquations) {
         Solve(state, e[0], e[1], e[2]);
         sink = sink + state.X2Text.size();
       }
     }},
    {"double", kEquations.size(),
     [] {
       static DoubleSolver solver;
       for (const auto& e : kEquations) sink = sink + solver.Solve(e[0], e[1], e[2]);
     }},
    {"Solve_fault", std::size(kFaulting),
     [] {
       static SolverState state;
       for (const auto& e : kFaulting) {
         // Counts the whole exception route: the throw, the catch and fetching the message.
         try {
           Solve(state, e[0], e[1], e[2]);
         } catch (const Exception& error) {
           sink = sink + error.Message().size();
         }
       }
     }},
    {"SolveReportingFault", std::size(kFaulting),
     [] {
       static SolverState state;
       for (const auto& e : kFaulting) {
         // The same equations as Solve_fault, with the fault returned as a value, so comparing the
         // two paths shows what throwing costs.
         const SolveFault fault = SolveReportingFault(state, e[0], e[1], e[2], ProgramNumberOptions());
         sink = sink + SolveFaultMessage(state, fault).size();
       }
     }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    // Name and calls per round, separated by a space, one path to a line for a script to read.
    for (const Path& path : kPaths) std::printf("%s %zu\n", path.name, path.callsPerRound);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: numeric_instructions PATH ROUNDS | --list\n");
    return 2;
  }
  const long rounds = std::strtol(argv[2], nullptr, 10);
  for (const Path& path : kPaths) {
    // Names must match exactly. The first match runs and ends the program with 0; an unknown name
    // falls through to the error and exit code 2.
    if (std::strcmp(path.name, argv[1]) != 0) continue;
    // The loop and the indirect call recur each round, so their few instructions stay in the
    // difference between two runs.
    for (long i = 0; i < rounds; ++i) path.round();
    return 0;
  }
  std::fprintf(stderr, "numeric_instructions: no path %s\n", argv[1]);
  return 2;
}
