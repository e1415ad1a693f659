// The batch form on lines of every shape, read in blocks of many sizes, so that lines,
// fields and line ends fall across block boundaries everywhere.
#include "cli/batch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "numeric/decimal_mark.h"
#include "numeric/float_environment.h"
#include "string_streams.h"

namespace velmora::cli {
namespace {

using namespace std::string_literals;
using testing::StringSink;
using testing::StringSource;

const std::string kEmptyLine = "error\tExpected 3 fields separated by tabs, found an empty line.\n";
std::string Fields(int n) {
  return "error\tExpected 3 fields separated by tabs, found " + std::to_string(n) + (n == 1 ? " field" : " fields") +
         ".\n";
}
std::string Diagnostic(int line, const std::string& found) {
  return "velmora-solve: in.tsv:" + std::to_string(line) + ": expected 3 fields separated by tabs, found " + found +
         "\n";
}
std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}
const std::size_t kMegabyte = 1 << 20;
BatchSettings Settings(std::size_t inputBlock, std::size_t outputBlock, unsigned jobs = 1) {
  BatchSettings settings;
  settings.InputBlock = inputBlock, settings.OutputBlock = outputBlock, settings.Jobs = jobs;
  return settings;
}
// What a field is read as when it holds more than 255 characters: the message quotes the
// first 254 of them after its opening quote, cut there at 255 characters.
std::string CutMessage(const std::string& character) {
  return "error\t'" + Repeat(character, 254) + ".\n";
}

struct BatchCase {
  const char* why;
  std::string input;
  std::string output;
  std::string diagnostics;
  BatchOutcome outcome;
};

std::vector<BatchCase> Cases() {
  const BatchOutcome ok = BatchOutcome::EverySolved, faulted = BatchOutcome::SomeFaulted;
  return {
      {"one line", "1\t-3\t2\n", "2\t1\n", "", ok},
      {"no input at all", "", "", "", ok},
      {"lines keep their order", "1\t-3\t2\n1\t0\t-4\n-1\t0\t4\n", "2\t1\n2\t-2\n-2\t2\n", "", ok},
      {"CRLF line ends", "1\t-3\t2\r\n1\t0\t-4\r\n", "2\t1\n2\t-2\n", "", ok},
      {"the last line needs no line feed", "1\t-3\t2\n1\t0\t-4", "2\t1\n2\t-2\n", "", ok},
      {"nor its carriage return one", "1\t0\t-4\r", "2\t-2\n", "", ok},
      {"a fault is a line of its own and the rest goes on", "1\t0\t1\n1\t-3\t2\n",
       "error\tInvalid floating point operation.\n2\t1\n", "", faulted},
      {"the message is the error box's", "abc\tx\ty\n", "error\t'abc' is not a valid floating point value.\n", "",
       faulted},
      {"an empty line", "1\t-3\t2\n\n1\t-3\t2\n", "2\t1\n" + kEmptyLine + "2\t1\n", Diagnostic(2, "an empty line"),
       faulted},
      {"an empty CRLF line", "\r\n", kEmptyLine, Diagnostic(1, "an empty line"), faulted},
      {"an empty last line is no line", "1\t-3\t2\n", "2\t1\n", "", ok},
      {"a line with two fields", "1\t-3\n1\t-3\t2\n", Fields(2) + "2\t1\n", Diagnostic(1, "2 fields"), faulted},
      {"a line with four fields", "1\t-3\t2\t4\n", Fields(4), Diagnostic(1, "4 fields"), faulted},
      {"a tab at the end makes a fourth field", "1\t-3\t2\t\r\n", Fields(4), Diagnostic(1, "4 fields"), faulted},
      {"a line of one field", "1\n", Fields(1), Diagnostic(1, "1 field"), faulted},
      {"empty fields are texts that are not numbers", "\t\t\n", "error\t'' is not a valid floating point value.\n",
       "", faulted},
      {"a carriage return inside a field is part of it, shown by its picture", "1\r\t-3\t2\n",
       "error\t'1\u240D' is not a valid floating point value.\n", "", faulted},
      {"a zero byte is part of a field, and shown by its picture", "1\0\t-3\t2\n"s,
       "error\t'1\u2400' is not a valid floating point value.\n", "", faulted},
      {"an escape sequence in a field never reaches the output", "\x1B[2J\x1B]0;x\x07\t-3\t2\n",
       "error\t'\u241B[2J\u241B]0;x\u2407' is not a valid floating point value.\n", "", faulted},
      {"nor does a bidi override or a C1 control", "\u202E1\xC2\x9B\t-3\t2\n",
       "error\t'<U+202E>1<U+009B>' is not a valid floating point value.\n", "", faulted},
      {"many fields are counted, not kept", Repeat("1\t", 100000) + "1\n", Fields(100001),
       Diagnostic(1, "100001 fields"), faulted},
      {"a 1 MB field is its first 255 characters", "1" + std::string(kMegabyte, ' ') + "\t-3\t2\n", "2\t1\n", "", ok},
      {"a 1 MB last field before CRLF", "1\t-3\t2" + std::string(kMegabyte, ' ') + "\r\n", "2\t1\n", "", ok},
      {"the first field that is not a number is named, however long the next",
       "1\t" + std::string(kMegabyte, 'x') + "\t" + std::string(kMegabyte, 'y') + "\n", CutMessage("x"), "", faulted},
      {"a 1 MB field of letters", std::string(kMegabyte, 'x') + "\t-3\t2\n", CutMessage("x"), "", faulted},
      {"a 1 MB field of two-byte characters", Repeat("\xC3\xA9", kMegabyte / 2) + "\t-3\t2\n",
       CutMessage("\xC3\xA9"), "", faulted},
      {"a 1 MB field of four-byte characters", Repeat("\xF0\x9F\x98\x80", kMegabyte / 4) + "\t-3\t2\n",
       CutMessage("\xF0\x9F\x98\x80"), "", faulted},
      {"after a long line the next is read as usual", std::string(kMegabyte, 'x') + "\n1\t-3\t2\n",
       Fields(1) + "2\t1\n", Diagnostic(1, "1 field"), faulted},
  };
}

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override { InitFloatEnvironment(); }
};

// With one job and with several, read as it would wait after every block and as it would
// not: the same lines out, in the same order.
TEST_F(BatchTest, EveryLineGivesOneLineInOrderWhateverTheBlocksAndTheJobs) {
  const std::vector<BatchCase> cases = Cases();
  for (const unsigned jobs : {1u, 3u}) {
    for (const std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{64},
                                    std::size_t{4096}, std::size_t{1} << 20}) {
      for (const BatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ", blocks of " + std::to_string(block) + " bytes, " + std::to_string(jobs) +
                     " jobs");
        StringSource input(c.input);
        input.ready = block % 2 == 1;
        StringSink output, diagnostics;
        const BatchOutcome outcome = SolveLines(input, output, diagnostics, "in.tsv", Settings(block, 16, jobs));
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(output.text, c.output);
        EXPECT_EQ(diagnostics.text, c.diagnostics);
      }
    }
  }
}

// Many blocks on their way at once, each with a line of the wrong shape: every diagnostic
// names its own line, and comes after the output before it.
TEST_F(BatchTest, SeveralJobsKeepTheOrderOfManyBlocks) {
  std::string input, expected, expectedDiagnostics;
  for (int i = 1; i <= 20000; ++i) {
    if (i % 997 == 0) {
      input += "1\t2\n";
      expected += Fields(2);
      expectedDiagnostics += Diagnostic(i, "2 fields");
    } else {
      input += std::to_string(i % 7 + 1) + "\t" + std::to_string(i) + "\t-" + std::to_string(i % 13) + "\n";
    }
  }
  StringSource once(input);
  StringSink single, singleDiagnostics;
  SolveLines(once, single, singleDiagnostics, "in.tsv", Settings(512, 64, 1));
  for (const unsigned jobs : {2u, 8u}) {
    StringSource again(input);
    again.ready = true;
    StringSink output, diagnostics;
    EXPECT_EQ(SolveLines(again, output, diagnostics, "in.tsv", Settings(512, 64, jobs)), BatchOutcome::SomeFaulted);
    EXPECT_TRUE(output.text == single.text) << jobs << " jobs";
    EXPECT_EQ(diagnostics.text, expectedDiagnostics);
  }
  EXPECT_EQ(singleDiagnostics.text, expectedDiagnostics);
}

// A program that writes a line and waits for its answer gets it: what is solved goes out
// before the reader waits for more input.
TEST_F(BatchTest, AnswersEachPieceOfInputBeforeWaitingForTheNext) {
  class Conversation final : public ByteSource {
   public:
    explicit Conversation(const StringSink& output) : output_(output) {}
    std::ptrdiff_t Read(char* into, std::size_t) override {
      seen.push_back(output_.text);
      if (next_ == pieces_.size()) return 0;
      const std::string& piece = pieces_[next_++];
      piece.copy(into, piece.size());
      return static_cast<std::ptrdiff_t>(piece.size());
    }
    int Error() const override { return 0; }
    std::vector<std::string> seen;

   private:
    const StringSink& output_;
    std::vector<std::string> pieces_{"1\t-3\t2\n", "1\t0", "\t-4\n"};
    std::size_t next_ = 0;
  };
  for (const unsigned jobs : {1u, 4u}) {
    StringSink output, diagnostics;
    Conversation input(output);
    EXPECT_EQ(SolveLines(input, output, diagnostics, "in", Settings(1 << 20, 1 << 18, jobs)), BatchOutcome::EverySolved);
    EXPECT_EQ(input.seen, (std::vector<std::string>{"", "2\t1\n", "2\t1\n", "2\t1\n2\t-2\n"})) << jobs << " jobs";
  }
}

// The mark the batch is given, on every thread, whatever the program-wide one.
TEST_F(BatchTest, ReadsAndWritesWithTheMarkItIsGiven) {
  for (const unsigned jobs : {1u, 3u}) {
    StringSource input("1\t0\t-2,25\n1\t0\t-2.25\n");
    StringSink output, diagnostics;
    BatchSettings settings;
    settings.Jobs = jobs;
    settings.Numbers.DecimalMark = U',';
    EXPECT_EQ(SolveLines(input, output, diagnostics, "in", settings), BatchOutcome::SomeFaulted);
    EXPECT_EQ(output.text, "1,5\t-1,5\nerror\t'-2.25' is not a valid floating point value.\n") << jobs << " jobs";
  }
}

TEST_F(BatchTest, AReadErrorKeepsTheLinesBeforeItAndSaysSo) {
  for (const unsigned jobs : {1u, 2u}) {
    StringSource input("1\t-3\t2\n1\t0", 4, EIO);
    StringSink output, diagnostics;
    EXPECT_EQ(SolveLines(input, output, diagnostics, "in", Settings(1 << 20, 1 << 18, jobs)), BatchOutcome::ReadError);
    EXPECT_EQ(output.text, "2\t1\n");
  }
}

TEST_F(BatchTest, AWriteErrorStopsTheReading) {
  // Far more output than the sink takes: the batch stops at the first failed write instead
  // of solving the rest for nothing.
  StringSource input(Repeat("1\t-3\t2\n", 100000));
  StringSink output(100, ENOSPC), diagnostics;
  EXPECT_EQ(SolveLines(input, output, diagnostics, "in", Settings(4096, 64)), BatchOutcome::WriteError);
  EXPECT_LE(output.text.size(), 100u);
  EXPECT_EQ(output.writes, 1);
  // With several jobs the blocks already on their way are solved, but nothing more is
  // written and the input is not read to its end.
  StringSource parallelInput(Repeat("1\t-3\t2\n", 100000));
  parallelInput.ready = true;
  StringSink parallelOutput(100, ENOSPC);
  EXPECT_EQ(SolveLines(parallelInput, parallelOutput, diagnostics, "in", Settings(4096, 64, 4)), BatchOutcome::WriteError);
  EXPECT_LE(parallelOutput.text.size(), 100u);
  EXPECT_LT(parallelInput.Position(), 100000u * 7);
}

}  // namespace
}  // namespace velmora::cli
