// The batch form of velmora-solve: a line of three tab-separated coefficients in, a line
// with the two roots or the error's message out, for every line, in order.
#pragma once

#include <cstddef>
#include <string_view>

#include "cli/byte_streams.h"
#include "numeric/decimal_mark.h"

namespace velmora::cli {

enum class BatchOutcome {
  EverySolved,   // every line gave its roots (no line at all included)
  SomeFaulted,   // at least one line gave an error line
  ReadError,     // the input could not be read to its end (error in the source)
  WriteError,    // the output could not be written (error in the sink)
};

struct BatchSettings {
  std::size_t InputBlock = 1 << 20;
  std::size_t OutputBlock = 1 << 18;
  unsigned Jobs = 1;  // threads that solve lines at once; the output is the same for any number
  NumberOptions Numbers;  // how the fields are read and the roots written
};

// Reads lines from `input` and writes one result line for each to `output`:
//   X1<TAB>X2              the roots, as the window shows them
//   error<TAB>MESSAGE.     the error's message and a full stop, as the error box shows it
// A line with other than three fields gets an error line too, and a diagnostic naming
// `inputName` and the line number goes to `diagnostics`. The answers to the lines read so
// far are passed on whenever the reader would wait for more input.
BatchOutcome SolveLines(ByteSource& input, ByteSink& output, ByteSink& diagnostics, std::string_view inputName,
                        const BatchSettings& settings = {});

}  // namespace velmora::cli
