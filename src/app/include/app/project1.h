// PROJECT1: the program's start-up sequence, its message loop and its end.
#pragma once

#include <memory>

namespace velmora::framework {
class TApplication;
}

namespace velmora::app {

// Start-up up to the message loop: the module set-up steps, the application object, the
// title, Form1 (shown) and Form2 (hidden). The application object is handed out as soon
// as it exists, so it outlives a failure of the later steps.
void StartUp(int& argc, char** argv, std::unique_ptr<framework::TApplication>& application);

// The whole program; gives the process's exit code: 0 after a normal end (SIGTERM, SIGINT
// and SIGHUP end it so too), 1 after a failure before the message loop or a window system
// that cannot be reached. --help and --version are answered on standard output, with
// exit code 0, before anything else starts.
int Project1(int& argc, char** argv);

}  // namespace velmora::app
