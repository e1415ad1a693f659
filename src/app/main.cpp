// The program's entry.
#include "app/project1.h"

int main(int argc, char** argv) { return velmora::app::Project1(argc, argv); }
