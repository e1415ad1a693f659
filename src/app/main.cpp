// The program's entry: hands the process to the start-up sequence of PROJECT1. A SIGINT that
// ended the program ends the process by the same signal, once the windows are closed, so a
// calling shell sees it.
#include "app/project1.h"
#include "framework/session/process_setup.h"

int main(int argc, char** argv) { return velmora::framework::FinishProcess(velmora::app::Project1(argc, argv)); }
