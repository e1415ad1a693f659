/*
 * Looks through the program's arguments for a request for help or version information and hands
 * back the matching fixed text as a string. Nothing is printed and the process is not ended here;
 * both are left to the caller.
 */
#include "command_line.h"

#include <string_view>

#ifndef VELMORA_VERSION
#error "VELMORA_VERSION must name the project's version"
#endif

namespace velmora::app {
namespace {

constexpr char kHelpText[] =
    "Usage: velmora [OPTION]...\n"
    "Solve A*x^2 + B*x + C = 0 in a window, with Velmora's fixed, exact digits.\n"
    "\n"
    "Type the coefficients A, B and C into their fields and press Solve: the roots X1\n"
    "(taken with +sqrt) and X2 (with -sqrt) appear in the two fields below them.\n"
    "Help > How To Use says the same in the window.\n"
    "\n"
    "      --help       display this help and exit\n"
    "      --version    output version information and exit\n"
    "\n"
    "The toolkit's own options are taken as well, for example -display NAME (the X\n"
    "display to use) and -platform NAME (xcb, wayland).\n"
    "\n"
    "To solve equations on the command line or in batches, use velmora-solve\n"
    "(velmora-solve --help).\n"
    "\n"
    "Exit status: 0 when the window was closed, 1 when it could not be opened.\n"
    "\n"
    "Full documentation: man velmora\n";

// VELMORA_VERSION has to expand to a quoted string literal, since it is joined to its neighbours
// at compile time.
constexpr char kVersionText[] =
    "velmora (Velmora) " VELMORA_VERSION "\n"
    "Copyright (C) 2026 The Velmora developers\n"
    "This is free software under the MIT licence: you may use, change and pass it on.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

// The first match decides: "--version --help" gives the version text. Other arguments are passed
// over without an error.
std::optional<std::string> InformationText(int argc, char** argv) {
  // Starts at 1 to skip the program's name; a null entry ends the scan even below argc.
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    const std::string_view argument = argv[i];
    // Arguments after "--" are not read as options, so "-- --help" yields no text.
    if (argument == "--") break;
    if (argument == "--help") return kHelpText;
    if (argument == "--version") return kVersionText;
  }
  return std::nullopt;
}

}  // namespace velmora::app
