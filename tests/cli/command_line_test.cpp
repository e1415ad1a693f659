// Reading the arguments: negative coefficients are coefficients, options stand anywhere
// before "--", and every misuse is a usage error that says what is wrong.
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::cli {
namespace {

using Action = CommandLine::ActionKind;

// Taking a vector lets a test write the arguments as a braced list. The vector is gone once the
// call ends, but the coefficients in the result are views, so the text behind the arguments has to
// outlive the result: string literals do, and a built string needs a name.
CommandLine Parse(const std::vector<std::string_view>& arguments) { return ParseCommandLine(arguments); }

struct ParseCase {
  std::vector<std::string_view> arguments;
  Action action;
  // The operands in the order given, with options and their values taken out. Empty unless the
  // action is Solve: "1 --help --bad" expects none, though "1" was read before the help option.
  std::vector<std::string_view> coefficients;
  const char* inputPath;  // nullptr: the standard input
  // Zero can stand for "not given" because a zero byte is itself refused as a mark.
  char32_t decimalMark;   // 0: the locale's
  const char* why;
};

TEST(CommandLineTest, ReadsEachFormOfCall) {
  // The literals with \xD9\xAB before a 5 are split in two because a hex escape takes every hex
  // digit that follows it, so "\xAB5" would be read as one escape. The two bytes are the UTF-8
  // form of U+066B, the mark expected from the --decimal-mark row that uses them.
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
    // A row that is refused by mistake prints the parser's own message with the failure.
    EXPECT_EQ(command.Action, c.action) << command.UsageError;
    EXPECT_EQ(command.Coefficients, c.coefficients);
    EXPECT_EQ(command.InputPath.has_value(), c.inputPath != nullptr);
    // EXPECT_EQ does not end the test, so a path found missing above still gets here and must not
    // be dereferenced.
    if (c.inputPath != nullptr && command.InputPath) {
      EXPECT_EQ(*command.InputPath, c.inputPath);
    }
    EXPECT_EQ(command.DecimalMark.value_or(0), c.decimalMark);
  }
}

TEST(CommandLineTest, SaysWhatIsWrongWithAMisuse) {
  // A lone "-" counts as an operand, so two of them are reported as "got 2 operands", while one
  // beside --input is a clash of its own. "-E5" is refused as an option, although "-.5" and "-,5"
  // pass as numbers.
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
      {{"-j"}, "option requires an argument -- 'j'"},
      {{"--jobs=0"}, "the number of jobs must be a whole number from 1 to 256, not '0'"},
      {{"-j", "257"}, "the number of jobs must be a whole number from 1 to 256, not '257'"},
      {{"-jx"}, "the number of jobs must be a whole number from 1 to 256, not 'x'"},
      {{"--jobs", "4x"}, "the number of jobs must be a whole number from 1 to 256, not '4x'"},
      {{"--jobs=-2"}, "the number of jobs must be a whole number from 1 to 256, not '-2'"},
      {{"--input=a", "1", "2", "3"}, "--input reads lines of coefficients; it takes no coefficients A B C"},
      {{"--input=a", "-"}, "both '-' and --input name the input"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const CommandLine command = Parse(c.arguments);
    EXPECT_EQ(command.Action, Action::UsageError);
    EXPECT_EQ(command.UsageError, c.error);
  }
}

TEST(CommandLineTest, TakesAJobCount) {
  // One job is the default, and the last count given wins: "-j2 -j 5" gives 5. The 256 here and
  // the refused 0 and 257 above pin both ends of the range.
  const struct {
    std::vector<std::string_view> arguments;
    unsigned jobs;
  } cases[] = {
      {{}, 1}, {{"-j", "4"}, 4}, {{"-j8"}, 8}, {{"--jobs=3"}, 3}, {{"--jo", "256", "-"}, 256}, {{"-j2", "-j", "5"}, 5},
  };
  for (const auto& c : cases) {
    const CommandLine command = Parse(c.arguments);
    EXPECT_EQ(command.Action, Action::SolveLines) << command.UsageError;
    EXPECT_EQ(command.Jobs, c.jobs);
  }
  // The first 2 is taken as the job count, which leaves the operands 1, -3 and 2. Left among the
  // operands it would make four, a usage error.
  EXPECT_EQ(Parse({"-j", "2", "1", "-3", "2"}).Action, Action::Solve);
}

// A mark that a number or a result line could hold otherwise would change what the output
// means: a digit, a sign, the exponent's letter, a space or tab, a line feed, a control, a
// combining mark, or a character that is not one.
TEST(CommandLineTest, TakesOnlyADecimalMarkNoNumberOrLineCouldHold) {
  // The zero byte needs its length spelled out, since a view made from the bare literal would end
  // at the zero and repeat the empty case. "\xE2\x80" is the start of a three-byte character
  // without its last byte.
  const std::string_view refused[] = {
      "",           ",,",         "\xFF",       "5",           "0",           "-",           "+",
      "E",          "e",          " ",          "\t",          "\n",          "\r",          std::string_view("\0", 1),
      "\x1B",       "\x7F",       "\xC2\x85",   "\xC2\xA0",   "\u0301",      "\u20DD",      "\u202E",
      "\u200B",     "\u3000",     "\u0663",      "x",           "\uFFFD",      "\xE2\x80",   "\u2212",
  };
  for (const std::string_view mark : refused) {
    // The string owns the bytes that the parsed result may view, a zero byte included. The "="
    // form keeps an empty mark as a value, where the option alone would be reported as lacking its
    // argument.
    const std::string argument = "--decimal-mark=" + std::string(mark);
    SCOPED_TRACE(argument);
    // Three good coefficients leave the mark as the only thing to refuse.
    const CommandLine command = Parse({argument, "1", "2", "3"});
    EXPECT_EQ(command.Action, Action::UsageError);
    EXPECT_EQ(command.UsageError, "the decimal mark must be one punctuation character other than '-' "
                                  "(such as '.' or ','), not '" + std::string(mark) + "'");
  }
  // The marks run from one to four bytes in UTF-8: "." takes one, U+00B7 two, U+3002 three and
  // U+1E95E four.
  const std::pair<std::string_view, char32_t> taken[] = {
      {".", U'.'}, {",", U','}, {"'", U'\''}, {"/", U'/'}, {"\u00B7", U'\u00B7'}, {"\u066B", U'\u066B'},
      {"\u3002", U'\u3002'}, {"\U0001E95E", U'\U0001E95E'},
  };
  for (const auto& [mark, character] : taken) {
    const CommandLine command = Parse({"--decimal-mark", mark});
    EXPECT_EQ(command.Action, Action::SolveLines) << command.UsageError;
    // No row expects 0, so a mark that was not stored fails here.
    EXPECT_EQ(command.DecimalMark.value_or(0), character);
  }
}

}  // namespace
}  // namespace velmora::cli
