// What the process needs before the toolkit starts, in a session that may be broken: the
// three standard descriptors open, a warning that can never end the program, a search path
// that cannot lead to a program planted in the current folder, and the signals that ask it
// to end turned into a request the message loop takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::framework {

// Opens /dev/null onto any of descriptors 0 to 2 that is closed (otherwise the display
// connection would become one of them, and the first warning would be written into it);
// ignores SIGPIPE, so a warning to a standard error whose reader is gone is lost instead
// of ending the program; takes the empty and relative entries out of PATH (the libraries
// start helpers such as dbus-launch through it); and catches SIGTERM, SIGINT and SIGHUP,
// each unless it was ignored when the program started (nohup, a background job). Before
// the message loop runs, such a signal ends the process at once; while it runs, the
// handler only writes a byte into a pipe, whose read end is EndRequestDescriptor(). Once
// per process.
void PrepareProcess();

// The read end of the pipe the end signals write to, or -1 before PrepareProcess.
int EndRequestDescriptor();

// Reads every byte waiting in the pipe; gives whether there was any.
bool TakeEndRequests();

// While the message loop runs, an end signal is a request it takes; otherwise it ends the
// process at once.
void SetMessageLoopRunning(bool running);

// Ends the process as the end signal that asked for it would, where that signal means
// "stop what called you too" (SIGINT: the process dies by it, so a shell sees 130 and a
// calling script stops); otherwise gives exitCode back.
int FinishProcess(int exitCode);

// PATH without its empty and relative entries, each of which names the current folder
// or one under it; nothing when no entry is left (the C library's default then holds).
std::optional<std::string> SafeSearchPath(std::string_view path);

}  // namespace velmora::framework
