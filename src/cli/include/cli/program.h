// velmora-solve from its arguments to its exit code, on the streams it is given.
#pragma once

#include <span>
#include <string_view>

#include "cli/byte_streams.h"

namespace velmora::cli {

enum ExitCode : int {
  kExitSolved = 0,      // every equation solved
  kExitFaulted = 1,     // some equation gave an error
  kExitTrouble = 2,     // usage error, unreadable input, output that cannot be written
};

struct StandardStreams {
  ByteSource& input;
  ByteSink& output;
  ByteSink& error;
};

// The arguments after the program's name. The floating-point environment and the decimal
// mark are set up beforehand, as at the window program's start; --decimal-mark stands in
// for the mark.
int RunVelmoraSolve(std::span<const std::string_view> arguments, const StandardStreams& streams);

}  // namespace velmora::cli
