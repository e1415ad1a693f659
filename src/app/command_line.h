// The window program's own options, answered before anything of the window system starts:
// --help and --version. Every other argument is left to the toolkit, as it always was.
#pragma once

#include <optional>
#include <string>

namespace velmora::app {

// The text to print on standard output for the first --help or --version before "--", or
// nothing when there is neither.
std::optional<std::string> InformationText(int argc, char** argv);

}  // namespace velmora::app
