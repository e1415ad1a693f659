/*
 * Runs a batch of lines through one chain: the reader cuts the input into lines, the solver
 * answers each into a shared output buffer, and the outcome is read off once the input ends. With
 * more than one job the whole work goes to the parallel version instead.
 */
#include "cli/batch.h"

#include "line_reader.h"
#include "line_solver.h"
#include "output_buffer.h"
#include "parallel_batch.h"

namespace velmora::cli {

namespace {

// The error line goes out before its diagnostic, so that on a terminal the two appear in
// order.
class ShapeToDiagnostics final : public ShapeReport {
 public:
  ShapeToDiagnostics(OutputBuffer& output, ByteSink& diagnostics, std::string_view inputName)
      : output_(output), diagnostics_(diagnostics), inputName_(inputName) {}
  void Report(std::uint64_t lineNumber, const std::string& found) override {
    output_.Flush();
    const std::string diagnostic = ShapeDiagnostic(inputName_, lineNumber, found);
    diagnostics_.Write(diagnostic.data(), diagnostic.size());
  }

 private:
  OutputBuffer& output_;
  ByteSink& diagnostics_;
  std::string_view inputName_;
};

}  // namespace

BatchOutcome SolveLines(ByteSource& input, ByteSink& output, ByteSink& diagnostics, std::string_view inputName,
                        const BatchSettings& settings) {
  if (settings.Jobs > 1) return SolveLinesInParallel(input, output, diagnostics, inputName, settings);
  OutputBuffer buffer(output, settings.OutputBlock);
  // Shares the solver's buffer, so its flush also sends the answers to earlier lines.
  ShapeToDiagnostics shapeReport(buffer, diagnostics, inputName);
  LineSolver solver(buffer, shapeReport, settings.Numbers);
  LineReader reader(input, settings.InputBlock);
  const ReadOutcome read = reader.ReadAll(solver);
  // Flushed before the read outcome is looked at: answers already made go out even after a read
  // error, and a failed write outranks it.
  if (!buffer.Flush()) return BatchOutcome::WriteError;
  if (read == ReadOutcome::ReadError) return BatchOutcome::ReadError;
  return solver.AnyFault() ? BatchOutcome::SomeFaulted : BatchOutcome::EverySolved;
}

}  // namespace velmora::cli
