// PROJECT1: the program's start-up sequence, its message loop and its end.
#pragma once

namespace velmora::app {

// Gives the process's exit code: 0 after a normal end, 1 after a failure before the
// message loop.
int Project1(int& argc, char** argv);

}  // namespace velmora::app
