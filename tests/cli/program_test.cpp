// velmora-solve as a whole, in the test's own process: what each form writes where, and
// its exit code. The batch form replays every solve row of the table of exact results.
#include "cli/program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "numeric/decimal_mark.h"
#include "numeric/float_environment.h"
#include "solve_vectors.h"
#include "string_streams.h"

namespace velmora::cli {
namespace {

using testing::StringSink;
using testing::StringSource;

// Calls RunVelmoraSolve directly with streams held in strings, so thousands of runs cost no
// processes and read or write failures can be produced at will. RunProgram builds fresh streams
// for a call and returns the exit code with both texts as one Result. Tests that need a terminal,
// a failing source or a failing sink build the StandardStreams themselves. The fixture resets the
// global decimal mark around each test, because the runs share one process.
struct Result {
  int exitCode;
  std::string output, error;
};

// The arguments leave out the program's own name. They are views, so the strings behind them must
// live until the call returns.
Result RunProgram(const std::vector<std::string_view>& arguments, const std::string& input = "") {
  StringSource in(input);
  StringSink out, err;
  const int exitCode = RunVelmoraSolve(arguments, StandardStreams{in, out, err});
  return {exitCode, out.text, err.text};
}

// DecimalMark is global to the process. It is set to '.' before each test and again after it, so a
// mark changed in one test cannot alter how the next reads and prints numbers.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFloatEnvironment();
    DecimalMark = U'.';
  }
  void TearDown() override { DecimalMark = U'.'; }
};

TEST_F(ProgramTest, TheArgumentFormPrintsTheRootsOrTheMessage) {
  // With A = -1 and C = 4 the discriminant is 16, and (0 + 4) / -2 = -2 comes before (0 - 4) / -2
  // = 2: the root with the plus sign is printed first, not the larger. The "--" ends the options
  // ahead of the coefficients. Control characters in a bad argument come back as visible symbols
  // and U+202E as its code point, so an error message cannot steer the terminal or reorder its
  // text. With a comma as the mark, 1.5 is no longer a number.
  const struct {
    std::vector<std::string_view> arguments;
    Result expected;
  } cases[] = {
      {{"1", "-3", "2"}, {0, "2\n1\n", ""}},
      {{"1", "0", "-2"}, {0, "1.41421356237333\n-1.41421356237333\n", ""}},
      {{"1", "0", "1"}, {1, "", "velmora-solve: Invalid floating point operation.\n"}},
      {{"0", "-2", "1"}, {1, "", "velmora-solve: Floating point division by zero.\n"}},
      {{"1e39", "1", "1"}, {1, "", "velmora-solve: Floating point overflow.\n"}},
      {{"abc", "x", "1"}, {1, "", "velmora-solve: 'abc' is not a valid floating point value.\n"}},
      {{"\x1B]0;x\x07\x1B[2J", "1", "1"},
       {1, "", "velmora-solve: '\u241B]0;x\u2407\u241B[2J' is not a valid floating point value.\n"}},
      {{"\u202E1\r\n", "1", "1"}, {1, "", "velmora-solve: '<U+202E>1\u240D\u240A' is not a valid floating point value.\n"}},
      {{"--", "-1", "0", "4"}, {0, "-2\n2\n", ""}},
      {{"--decimal-mark", ",", "1", "0", "-2,25"}, {0, "1,5\n-1,5\n", ""}},
      {{"--decimal-mark=,", "1.5", "0", "1"}, {1, "", "velmora-solve: '1.5' is not a valid floating point value.\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.arguments[0]) + " ...");
    const Result result = RunProgram(c.arguments);
    EXPECT_EQ(result.exitCode, c.expected.exitCode);
    EXPECT_EQ(result.output, c.expected.output);
    EXPECT_EQ(result.error, c.expected.error);
    EXPECT_EQ(DecimalMark, U'.') << "--decimal-mark is handed down, not written over the program's mark";
  }
}

TEST_F(ProgramTest, TheBatchFormReplaysEverySolveRowByteForByte) {
  const std::vector<testing::SolveVector> rows = testing::LoadSolveVectors();
  // Fixes the size of the table, so that rows lost in loading cannot make the replay pass with
  // less to check.
  ASSERT_EQ(rows.size(), 3000u);
  const Result result = RunProgram({}, testing::BatchInput(rows));
  EXPECT_EQ(result.exitCode, kExitFaulted);  // some rows fault
  EXPECT_EQ(result.error, "");
  ASSERT_EQ(result.output, testing::BatchOutput(rows));
}

// A fault appears in different places: the argument form leaves its output empty and writes the
// message to standard error, while the batch form writes it as an answer line. The exit code has
// to be the same for both.
TEST_F(ProgramTest, TheArgumentFormAgreesWithTheBatchFormOnEveryRow) {
  for (const testing::SolveVector& row : testing::LoadSolveVectors()) {
    SCOPED_TRACE("numeric.tsv line " + std::to_string(row.line));
    const Result single = RunProgram({row.a, row.b, row.c});
    const Result batch = RunProgram({"-"}, row.a + "\t" + row.b + "\t" + row.c + "\n");
    // An ASSERT, so the loop stops at the first row that differs instead of reporting thousands.
    ASSERT_EQ(batch.output, row.BatchLine());
    if (row.solves) {
      EXPECT_EQ(single.exitCode, kExitSolved);
      EXPECT_EQ(single.output, row.x1 + "\n" + row.x2 + "\n");
      EXPECT_EQ(single.error, "");
    } else {
      EXPECT_EQ(single.exitCode, kExitFaulted);
      EXPECT_EQ(single.output, "");
      EXPECT_EQ(single.error, "velmora-solve: " + row.message + ".\n");
    }
    EXPECT_EQ(batch.exitCode, single.exitCode);
  }
}

// Empty input counts as solved, since nothing failed. A single faulting line decides the code for
// the whole batch, and a line with too few fields counts as a fault of that line, not as trouble
// with the input.
TEST_F(ProgramTest, ExitCodesOfTheBatchForm) {
  EXPECT_EQ(RunProgram({}, "").exitCode, kExitSolved);
  EXPECT_EQ(RunProgram({}, "1\t-3\t2\n1\t0\t-4\n").exitCode, kExitSolved);
  EXPECT_EQ(RunProgram({}, "1\t-3\t2\n1\t0\t1\n").exitCode, kExitFaulted);
  EXPECT_EQ(RunProgram({}, "1\t-3\n").exitCode, kExitFaulted);
}

TEST_F(ProgramTest, HelpAndVersionGoToStandardOutput) {
  const Result help = RunProgram({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: velmora-solve [OPTION]... A B C\n")) << help.output;
  EXPECT_NE(help.output.find("--decimal-mark=C"), std::string::npos);
  EXPECT_EQ(help.error, "");
  const Result version = RunProgram({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // VELMORA_VERSION has to be a string literal, because it is joined to its neighbours by the
  // compiler.
  EXPECT_EQ(version.output, "velmora-solve (Velmora) " VELMORA_VERSION "\n"
                            "Copyright (C) 2026 The Velmora developers\n"
                            "This is free software under the MIT licence: you may use, change and pass it on.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n");
}

// A usage error says what is wrong, with what an argument holds shown visibly, and points to
// --help.
TEST_F(ProgramTest, AUsageErrorNamesTheFaultAndPointsToHelp) {
  // The tab in the second case must come back as the visible symbol U+2409, not as a tab.
  const struct {
    std::vector<std::string_view> arguments;
    std::string message;
  } cases[] = {
      {{"1", "2"}, "expected three coefficients A B C, or none to read lines of them; got 2 operands"},
      {{"--decimal-mark=\t", "1", "0", "-2"},
       "the decimal mark must be one punctuation character other than '-' (such as '.' or ','), not '\u2409'"},
  };
  for (const auto& c : cases) {
    // The input holds a solvable line, so empty output shows that a usage error stops the program
    // before it answers anything.
    const Result result = RunProgram(c.arguments, "1\t-3\t2\n");
    EXPECT_EQ(result.exitCode, kExitTrouble);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, "velmora-solve: " + c.message + "\nTry 'velmora-solve --help' for more information.\n");
  }
}

// A person at a terminal is told what to type; a pipe or a file is read without a word.
TEST_F(ProgramTest, SaysHowToUseItOnlyWhenReadingATerminal) {
#ifdef _WIN32
  const std::string keys = "Ctrl-Z and Enter";
#else
  const std::string keys = "Ctrl-D";
#endif
  const std::string hint =
      "velmora-solve: reading lines of A, B and C separated by tabs; end with " + keys + " (see 'velmora-solve --help')\n";
  // The two runs differ only in the terminal flag. The hint goes to the error stream, so the
  // answers are the same either way.
  for (const bool terminal : {true, false}) {
    StringSource in("1\t-3\t2\n");
    in.terminal = terminal;
    StringSink out, err;
    EXPECT_EQ(RunVelmoraSolve({}, StandardStreams{in, out, err}), kExitSolved);
    EXPECT_EQ(out.text, "2\t1\n");
    EXPECT_EQ(err.text, terminal ? hint : "");
  }
}

TEST_F(ProgramTest, ReadsLinesFromAFile) {
  const std::string path = ::testing::TempDir() + "velmora-solve-lines.tsv";
  // Binary mode keeps the line ends as written, which matters on Windows, where text mode would
  // add a second CR. The file mixes both kinds: CR LF after the first line and LF after the
  // second.
  std::ofstream(path, std::ios::binary) << "1\t-3\t2\r\n1\t2\n";
  const Result result = RunProgram({"--input", path});
  EXPECT_EQ(result.exitCode, kExitFaulted);
  EXPECT_EQ(result.output, "2\t1\nerror\tExpected 3 fields separated by tabs, found 2 fields.\n");
  // The message names the file as it was given and counts lines from 1, so the short second line
  // is reported as :2:.
  EXPECT_EQ(result.error, "velmora-solve: " + path + ":2: expected 3 fields separated by tabs, found 2 fields\n");
  std::remove(path.c_str());
}

TEST_F(ProgramTest, InputThatCannotBeReadIsTrouble) {
  const std::string missing = ::testing::TempDir() + "velmora-solve-no-such-file.tsv";
  const Result notThere = RunProgram({"--input", missing});
  EXPECT_EQ(notThere.exitCode, kExitTrouble);
  EXPECT_EQ(notThere.error, "velmora-solve: cannot open '" + missing + "': " + ErrorText(ENOENT) + "\n");

  // The source delivers its line and then reports EIO. The answer to the line already read is
  // still written, and the exit code tells the caller that the output is not the whole of it.
  StringSource failing("1\t-3\t2\n", std::string::npos, EIO);
  StringSink out, err;
  EXPECT_EQ(RunVelmoraSolve({}, StandardStreams{failing, out, err}), kExitTrouble);
  EXPECT_EQ(out.text, "2\t1\n");
  EXPECT_EQ(err.text, "velmora-solve: cannot read '(standard input)': " + ErrorText(EIO) + "\n");
}

TEST_F(ProgramTest, OutputThatCannotBeWrittenIsTroubleAndABrokenPipeIsQuiet) {
  for (const std::vector<std::string_view>& arguments :
       {std::vector<std::string_view>{"1", "-3", "2"}, std::vector<std::string_view>{}}) {
    StringSource in("1\t-3\t2\n");
    // The sink fails with ENOSPC although the equation itself solves: an answer that could not be
    // delivered must not end with the code for success.
    StringSink full(0, ENOSPC), err;
    EXPECT_EQ(RunVelmoraSolve(arguments, StandardStreams{in, full, err}), kExitTrouble);
    EXPECT_EQ(err.text, "velmora-solve: write error: " + ErrorText(ENOSPC) + "\n");

    StringSource again("1\t-3\t2\n");
    // EPIPE means that the reader has gone, so there is no message, but the exit code still
    // reports trouble. This run uses a second source because the first may already have been read.
    StringSink gone(0, EPIPE), quiet;
    EXPECT_EQ(RunVelmoraSolve(arguments, StandardStreams{again, gone, quiet}), kExitTrouble);
    EXPECT_EQ(quiet.text, "");
  }
}

}  // namespace
}  // namespace velmora::cli
