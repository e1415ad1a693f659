/*
 * Turns each line into one line of output: the two roots, or an error line when solving faults or
 * the line does not hold three fields.
 */
#include "line_solver.h"

#include "numeric/visible_text.h"

namespace velmora::cli {

std::string ShapeDiagnostic(std::string_view inputName, std::uint64_t lineNumber, const std::string& found) {
  return "velmora-solve: " + VisibleText(inputName) + ":" + std::to_string(lineNumber) +
         ": expected 3 fields separated by tabs, found " + found + "\n";
}

bool LineSolver::OnLine(const Line& line) {
  if (line.fieldCount == kFieldsKept) {
    // A batch of faulting lines would spend most of its time unwinding the errors.
    const SolveFault fault = SolveReportingFault(state_, line.fields[0], line.fields[1], line.fields[2], numbers_);
    if (fault == SolveFault::None) {
      output_.AppendPair(state_.X1Text, '\t', state_.X2Text, '\n');
    } else {
      anyFault_ = true;
      output_.Append("error\t");
      output_.Append(VisibleText(SolveFaultMessage(state_, fault)));
      output_.Append(".\n");
    }
  } else {
    anyFault_ = true;
    // An empty line still counts as one field, so the empty first field is what tells it from a
    // line such as "5", found as "1 field".
    const bool empty = line.fieldCount == 1 && line.fields[0].empty();
    const std::string found = empty                  ? "an empty line"
                              : line.fieldCount == 1 ? "1 field"
                                                     : std::to_string(line.fieldCount) + " fields";
    output_.Append("error\tExpected 3 fields separated by tabs, found ");
    output_.Append(found);
    output_.Append(".\n");
    // Comes after the appends, because a report may flush the buffer and take the output's length
    // as the end of this error line.
    shapeReport_.Report(line.number, found);
  }
  return !output_.Failed();
}

}  // namespace velmora::cli
