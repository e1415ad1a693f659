// The batch form on several threads: one reads the input a block at a time, others solve
// the blocks' lines, one writes their answers in the order of the input.
#pragma once

#include <string_view>

#include "cli/batch.h"
#include "cli/byte_streams.h"

namespace velmora::cli {

// SolveLines with settings.Jobs threads solving lines; the same output, byte for byte, as
// with one, and the answers to the lines read so far are passed on whenever the reading
// would wait for more input.
BatchOutcome SolveLinesInParallel(ByteSource& input, ByteSink& output, ByteSink& diagnostics,
                                  std::string_view inputName, const BatchSettings& settings);

}  // namespace velmora::cli
