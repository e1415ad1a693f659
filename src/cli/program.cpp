#include "cli/program.h"

#include <string>

#include "cli/batch.h"
#include "command_line.h"
#include "numeric/decimal_mark.h"
#include "numeric/errors.h"
#include "numeric/visible_text.h"
#include "solver/solve.h"

namespace velmora::cli {

namespace {

#ifdef _WIN32
constexpr std::string_view kEndOfInputKeys = "Ctrl-Z and Enter";
#else
constexpr std::string_view kEndOfInputKeys = "Ctrl-D";
#endif

// One line on standard error, and any line of advice after it. What the line quotes (a
// coefficient, a file name) is shown with its controls made visible, so that it cannot act
// on the terminal.
void Say(ByteSink& error, const std::string& text, std::string_view secondLine = {}) {
  const std::string line = "velmora-solve: " + VisibleText(text) + "\n" + std::string(secondLine);
  error.Write(line.data(), line.size());
}

// Output that cannot be written: a reader that has gone away ends the program quietly
// (where the system has no signal for it), anything else is reported.
int WriteFailed(ByteSink& error, int code) {
  if (!IsBrokenPipe(code)) Say(error, "write error: " + ErrorText(code));
  return kExitTrouble;
}

int Print(ByteSink& sink, ByteSink& error, const std::string& text) {
  return sink.Write(text.data(), text.size()) ? kExitSolved : WriteFailed(error, sink.Error());
}

// The mark of --decimal-mark, or else the one start-up read.
NumberOptions NumberOptionsOf(const CommandLine& command) {
  return command.DecimalMark ? NumberOptions{*command.DecimalMark} : ProgramNumberOptions();
}

int SolveOne(const CommandLine& command, const StandardStreams& streams) {
  SolverState state;
  try {
    Solve(state, command.Coefficients[0], command.Coefficients[1], command.Coefficients[2], NumberOptionsOf(command));
  } catch (const Exception& error) {
    Say(streams.error, error.Message() + ".");
    return kExitFaulted;
  }
  return Print(streams.output, streams.error, state.X1Text + "\n" + state.X2Text + "\n");
}

int SolveEveryLine(const CommandLine& command, const StandardStreams& streams) {
  NamedFileSource file;
  ByteSource* input = &streams.input;
  std::string inputName = "(standard input)";
  if (command.InputPath) {
    inputName = std::string(*command.InputPath);
    if (!file.Open(inputName)) {
      Say(streams.error, "cannot open '" + inputName + "': " + ErrorText(file.Error()));
      return kExitTrouble;
    }
    input = &file;
  }
  if (InputIsOutput(input->Descriptor(), streams.output.Descriptor())) {
    Say(streams.error, inputName + ": input file is output file");
    return kExitTrouble;
  }
  if (input->IsTerminal()) {
    Say(streams.error, "reading lines of A, B and C separated by tabs; end with " + std::string(kEndOfInputKeys) +
                           " (see 'velmora-solve --help')");
  }
  BatchSettings settings;
  settings.Jobs = command.Jobs;
  settings.Numbers = NumberOptionsOf(command);
  switch (SolveLines(*input, streams.output, streams.error, inputName, settings)) {
    case BatchOutcome::EverySolved:
      return kExitSolved;
    case BatchOutcome::SomeFaulted:
      return kExitFaulted;
    case BatchOutcome::ReadError:
      Say(streams.error, "cannot read '" + inputName + "': " + ErrorText(input->Error()));
      return kExitTrouble;
    case BatchOutcome::WriteError:
      break;
  }
  return WriteFailed(streams.error, streams.output.Error());
}

}  // namespace

int RunVelmoraSolve(std::span<const std::string_view> arguments, const StandardStreams& streams) {
  const CommandLine command = ParseCommandLine(arguments);
  switch (command.Action) {
    case CommandLine::ActionKind::UsageError:
      Say(streams.error, command.UsageError, "Try 'velmora-solve --help' for more information.\n");
      return kExitTrouble;
    case CommandLine::ActionKind::Help:
      return Print(streams.output, streams.error, HelpText());
    case CommandLine::ActionKind::Version:
      return Print(streams.output, streams.error, VersionText());
    case CommandLine::ActionKind::Solve:
    case CommandLine::ActionKind::SolveLines:
      break;
  }
  return command.Action == CommandLine::ActionKind::Solve ? SolveOne(command, streams)
                                                      : SolveEveryLine(command, streams);
}

}  // namespace velmora::cli
