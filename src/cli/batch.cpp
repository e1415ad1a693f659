#include "cli/batch.h"

#include <string>

#include "line_reader.h"
#include "output_buffer.h"
#include "numeric/errors.h"
#include "numeric/visible_text.h"
#include "solver/solve.h"

namespace velmora::cli {

namespace {

class LineSolver final : public LineHandler {
 public:
  LineSolver(OutputBuffer& output, ByteSink& diagnostics, std::string_view inputName)
      : output_(output), diagnostics_(diagnostics), inputName_(inputName) {}

  bool OnLine(const Line& line) override {
    if (line.fieldCount == kFieldsKept) {
      try {
        Solve(state_, line.fields[0], line.fields[1], line.fields[2]);
        output_.AppendPair(state_.X1Text, '\t', state_.X2Text, '\n');
      } catch (const Exception& error) {
        anyFault_ = true;
        output_.Append("error\t");
        output_.Append(VisibleText(error.Message()));
        output_.Append(".\n");
      }
    } else {
      anyFault_ = true;
      ReportFieldCount(line);
    }
    return !output_.Failed();
  }

  bool OnInputDrained() override { return output_.Flush(); }

  bool AnyFault() const { return anyFault_; }

 private:
  void ReportFieldCount(const Line& line) {
    const bool empty = line.fieldCount == 1 && line.fields[0].empty();
    const std::string found = empty                  ? "an empty line"
                              : line.fieldCount == 1 ? "1 field"
                                                     : std::to_string(line.fieldCount) + " fields";
    output_.Append("error\tExpected 3 fields separated by tabs, found ");
    output_.Append(found);
    output_.Append(".\n");
    // The error line goes out first, so that on a terminal the two appear in order.
    output_.Flush();
    const std::string diagnostic = "velmora-solve: " + VisibleText(inputName_) + ":" +
                                   std::to_string(line.number) + ": expected 3 fields separated by tabs, found " +
                                   found + "\n";
    diagnostics_.Write(diagnostic.data(), diagnostic.size());
  }

  OutputBuffer& output_;
  ByteSink& diagnostics_;
  std::string_view inputName_;
  SolverState state_;
  bool anyFault_ = false;
};

}  // namespace

BatchOutcome SolveLines(ByteSource& input, ByteSink& output, ByteSink& diagnostics, std::string_view inputName,
                        const BatchSizes& sizes) {
  OutputBuffer buffer(output, sizes.outputBlock);
  LineSolver solver(buffer, diagnostics, inputName);
  LineReader reader(input, sizes.inputBlock);
  const ReadOutcome read = reader.ReadAll(solver);
  if (!buffer.Flush()) return BatchOutcome::WriteError;
  if (read == ReadOutcome::ReadError) return BatchOutcome::ReadError;
  return solver.AnyFault() ? BatchOutcome::SomeFaulted : BatchOutcome::EverySolved;
}

}  // namespace velmora::cli
