// What the process needs before the toolkit starts, in a session that may be broken: the
// three standard descriptors open, a warning that can never end the program, and the
// signals that ask it to end turned into a request the message loop takes.
#pragma once

namespace velmora::framework {

// Opens /dev/null onto any of descriptors 0 to 2 that is closed (otherwise the display
// connection would become one of them, and the first warning would be written into it);
// ignores SIGPIPE, so a warning to a standard error whose reader is gone is lost instead
// of ending the program; and catches SIGTERM, SIGINT and SIGHUP. Their handler only
// writes a byte into a pipe, whose read end is EndRequestDescriptor(). Once per process.
void PrepareProcess();

// The read end of the pipe the end signals write to, or -1 before PrepareProcess.
int EndRequestDescriptor();

// Reads every byte waiting in the pipe; gives whether there was any.
bool TakeEndRequests();

}  // namespace velmora::framework
