// The answer to one line of the batch form, whichever thread reads and writes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "line_reader.h"
#include "output_buffer.h"
#include "solver/solve.h"

namespace velmora::cli {

// Where a line that does not hold three fields is told of, besides its error line.
class ShapeReport {
 public:
  virtual ~ShapeReport() = default;
  // `found` says what the line holds: "an empty line", "1 field", "4 fields".
  virtual void Report(std::uint64_t lineNumber, const std::string& found) = 0;
};

// The diagnostic for standard error of a line of the wrong shape.
std::string ShapeDiagnostic(std::string_view inputName, std::uint64_t lineNumber, const std::string& found);

// Appends the answer to each line to `output`:
//   X1<TAB>X2              the roots, as the window shows them
//   error<TAB>MESSAGE.     the error's message and a full stop, as the error box shows it
class LineSolver final : public LineHandler {
 public:
  LineSolver(OutputBuffer& output, ShapeReport& shapeReport, NumberOptions numbers)
      : output_(output), shapeReport_(shapeReport), numbers_(numbers) {}

  bool OnLine(const Line& line) override;
  bool OnInputDrained() override { return output_.Flush(); }
  bool AnyFault() const { return anyFault_; }

 private:
  OutputBuffer& output_;
  ShapeReport& shapeReport_;
  NumberOptions numbers_;
  SolverState state_;
  bool anyFault_ = false;
};

}  // namespace velmora::cli
