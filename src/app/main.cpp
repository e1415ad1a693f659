// The program's entry: hands the process to the start-up sequence of PROJECT1.
#include "app/project1.h"

int main(int argc, char** argv) { return velmora::app::Project1(argc, argv); }
