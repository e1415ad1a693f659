// Reading the arguments: negative coefficients are coefficients, options stand anywhere
// before "--", and every misuse is a usage error that says what is wrong.
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::cli {
namespace {

using Action = CommandLine::Action;

CommandLine Parse(const std::vector<std::string_view>& arguments) { return ParseCommandLine(arguments); }

struct ParseCase {
  std::vector<std::string_view> arguments;
  Action action;
  std::vector<std::string_view> coefficients;
  const char* inputPath;  // nullptr: the standard input
  char32_t decimalMark;   // 0: the locale's
  const char* why;
};

TEST(CommandLineTest, ReadsEachFormOfCall) {
  const ParseCase cases[] = {
      {{"1", "-3", "2"}, Action::Solve, {"1", "-3", "2"}, nullptr, 0, "a negative coefficient needs no --"},
      {{"-1", "-.5", "-,5"}, Action::Solve, {"-1", "-.5", "-,5"}, nullptr, 0, "a sign before a mark is a number"},
      {{"- 5", "-", "-\xD9\xAB" "5"}, Action::Solve, {"- 5", "-", "-\xD9\xAB" "5"}, nullptr, 0,
       "whatever does not begin like an option is left to the number's reading"},
      {{"--", "-e5", "--x", "1"}, Action::Solve, {"-e5", "--x", "1"}, nullptr, 0, "-- ends the options"},
      {{"1", "--decimal-mark", ",", "-3", "2"}, Action::Solve, {"1", "-3", "2"}, nullptr, U',',
       "options stand among the coefficients"},
      {{"--decimal-mark=\xD9\xAB", "1", "2", "3"}, Action::Solve, {"1", "2", "3"}, nullptr, U'\u066B',
       "a mark is one character, not one byte"},
      {{"--dec=,", "1", "2", "3"}, Action::Solve, {"1", "2", "3"}, nullptr, U',', "a shortened option"},
      {{"", "", ""}, Action::Solve, {"", "", ""}, nullptr, 0, "empty coefficients are texts too"},
      {{}, Action::SolveLines, {}, nullptr, 0, "no operand reads the standard input"},
      {{"-"}, Action::SolveLines, {}, nullptr, 0, "and so does -"},
      {{"--input", "-"}, Action::SolveLines, {}, nullptr, 0, "and --input -"},
      {{"--"}, Action::SolveLines, {}, nullptr, 0, "and -- alone"},
      {{"--input", "lines.tsv"}, Action::SolveLines, {}, "lines.tsv", 0, "a file"},
      {{"--input=-x.tsv", "--decimal-mark", "."}, Action::SolveLines, {}, "-x.tsv", U'.', "a file named like an option"},
      {{"--in", "a", "--input=b"}, Action::SolveLines, {}, "b", 0, "the last --input counts"},
      {{"1", "--help", "--bad"}, Action::Help, {}, nullptr, 0, "--help as soon as it comes"},
      {{"--he"}, Action::Help, {}, nullptr, 0, "--help shortened"},
      {{"--version", "1"}, Action::Version, {}, nullptr, 0, "--version"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.why);
    const CommandLine command = Parse(c.arguments);
    EXPECT_EQ(command.action, c.action) << command.usageError;
    EXPECT_EQ(command.coefficients, c.coefficients);
    EXPECT_EQ(command.inputPath.has_value(), c.inputPath != nullptr);
    if (c.inputPath != nullptr && command.inputPath) {
      EXPECT_EQ(*command.inputPath, c.inputPath);
    }
    EXPECT_EQ(command.decimalMark.value_or(0), c.decimalMark);
  }
}

TEST(CommandLineTest, SaysWhatIsWrongWithAMisuse) {
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } cases[] = {
      {{"1", "2"}, "expected three coefficients A B C, or none to read lines of them; got 2 operands"},
      {{"5"}, "expected three coefficients A B C, or none to read lines of them; got 1 operand"},
      {{"1", "2", "3", "4"}, "expected three coefficients A B C, or none to read lines of them; got 4 operands"},
      {{"-", "-"}, "expected three coefficients A B C, or none to read lines of them; got 2 operands"},
      {{"-x", "1", "2"}, "invalid option -- 'x'"},
      {{"1", "-E5", "2"}, "invalid option -- 'E'"},
      {{"--frobnicate"}, "unrecognized option '--frobnicate'"},
      {{"--input"}, "option '--input' requires an argument"},
      {{"--decimal-mark"}, "option '--decimal-mark' requires an argument"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"--decimal-mark=", "1", "2", "3"}, "the decimal mark must be one character, not ''"},
      {{"--decimal-mark=,,", "1", "2", "3"}, "the decimal mark must be one character, not ',,'"},
      {{"--decimal-mark=\xFF", "1", "2", "3"}, "the decimal mark must be one character, not '\xFF'"},
      {{"--input=a", "1", "2", "3"}, "--input reads lines of coefficients; it takes no coefficients A B C"},
      {{"--input=a", "-"}, "both '-' and --input name the input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const CommandLine command = Parse(c.arguments);
    EXPECT_EQ(command.action, Action::UsageError);
    EXPECT_EQ(command.usageError, c.error);
  }
}

}  // namespace
}  // namespace velmora::cli
