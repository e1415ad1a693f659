// What velmora-solve is asked to do, read from its arguments.
//
// Options may stand anywhere before "--". An argument that begins with "-" and then
// anything but a letter or a second "-" is a coefficient, so a negative number needs no
// "--": velmora-solve 1 -3 2. Long options may be shortened while they stay unambiguous,
// and take their value as "--input=FILE" or as the next argument; the one short option,
// -j for --jobs, as "-j4" or "-j 4".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

struct CommandLine {
  enum class ActionKind {
    Solve,       // three coefficients: print the two roots
    SolveLines,  // no coefficient, or "-": solve lines of them
    Help,
    Version,
    UsageError,
  };
  ActionKind Action = ActionKind::SolveLines;
  std::vector<std::string_view> Coefficients;  // A, B and C for Solve
  std::optional<std::string_view> InputPath;   // SolveLines from this file; none (or "-") is the standard input
  std::optional<char32_t> DecimalMark;         // overrides the locale's
  unsigned Jobs = 1;                           // threads that solve lines at once
  std::string UsageError;                      // for ActionKind::UsageError, without the program's name
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The texts of --help and --version.
std::string HelpText();
std::string VersionText();

}  // namespace velmora::cli
