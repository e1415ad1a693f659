#include "command_line.h"

#include <array>

#include "numeric/utf8.h"

#ifndef VELMORA_VERSION
#error "VELMORA_VERSION must name the project's version"
#endif

namespace velmora::cli {

namespace {

enum class Option { Help, Version, Input, DecimalMark };

struct OptionName {
  std::string_view name;
  Option option;
  bool takesValue;
};

constexpr std::array<OptionName, 4> kOptions{{
    {"help", Option::Help, false},
    {"version", Option::Version, false},
    {"input", Option::Input, true},
    {"decimal-mark", Option::DecimalMark, true},
}};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An exact name, or the one option the name begins.
const OptionName* FindOption(std::string_view name, bool& ambiguous) {
  const OptionName* found = nullptr;
  ambiguous = false;
  for (const OptionName& option : kOptions) {
    if (option.name == name) return &option;
    if (option.name.starts_with(name)) {
      ambiguous = found != nullptr;
      found = &option;
    }
  }
  return ambiguous ? nullptr : found;
}

// One character, as UTF-8; nullopt for none, more than one or a malformed byte.
std::optional<char32_t> OneCharacter(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t pos = 0;
  const char32_t c = utf8::Decode(text, pos);
  if (pos != text.size() || c == utf8::kReplacement) return std::nullopt;
  return c;
}

CommandLine UsageError(std::string message) {
  CommandLine result;
  result.action = CommandLine::Action::UsageError;
  result.usageError = std::move(message);
  return result;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine result;
  std::vector<std::string_view> operands;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!argument.starts_with("--")) {
      // "-3", "-.5", "-,5": a coefficient. "-x": an option this program does not have.
      if (!IsAsciiLetter(argument[1])) {
        operands.push_back(argument);
        continue;
      }
      return UsageError("invalid option -- '" + std::string(argument.substr(1, 1)) + "'");
    }
    const std::string_view body = argument.substr(2);
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    bool ambiguous = false;
    const OptionName* option = FindOption(name, ambiguous);
    if (option == nullptr) {
      return UsageError(std::string(ambiguous ? "option '" : "unrecognized option '") + std::string(argument) +
                        (ambiguous ? "' is ambiguous" : "'"));
    }
    std::string_view value;
    if (option->takesValue) {
      if (equals != std::string_view::npos) {
        value = body.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
      } else {
        return UsageError("option '--" + std::string(option->name) + "' requires an argument");
      }
    } else if (equals != std::string_view::npos) {
      return UsageError("option '--" + std::string(option->name) + "' doesn't allow an argument");
    }
    switch (option->option) {
      case Option::Help:
        result.action = CommandLine::Action::Help;
        return result;
      case Option::Version:
        result.action = CommandLine::Action::Version;
        return result;
      case Option::Input:
        result.inputPath = value;
        break;
      case Option::DecimalMark:
        result.decimalMark = OneCharacter(value);
        if (!result.decimalMark) {
          return UsageError("the decimal mark must be one character, not '" + std::string(value) + "'");
        }
        break;
    }
  }

  if (operands.size() == 3) {
    if (result.inputPath) return UsageError("--input reads lines of coefficients; it takes no coefficients A B C");
    result.action = CommandLine::Action::Solve;
    result.coefficients = std::move(operands);
    return result;
  }
  if (operands.empty() || (operands.size() == 1 && operands[0] == "-")) {
    if (!operands.empty() && result.inputPath) return UsageError("both '-' and --input name the input");
    if (result.inputPath == "-") result.inputPath.reset();
    result.action = CommandLine::Action::SolveLines;
    return result;
  }
  return UsageError("expected three coefficients A B C, or none to read lines of them; got " +
                    std::to_string(operands.size()) + " operand" + (operands.size() == 1 ? "" : "s"));
}

std::string HelpText() {
  return "Usage: velmora-solve [OPTION]... A B C\n"
         "  or:  velmora-solve [OPTION]... [-]\n"
         "Solve A*x^2 + B*x + C = 0 with Velmora's fixed, exact digits.\n"
         "\n"
         "With three coefficients, print the roots X1 (taken with +sqrt) and X2 (with -sqrt),\n"
         "one a line, or the error's message on standard error.  With none, or -, read lines\n"
         "of three tab-separated coefficients from standard input and write one line for\n"
         "each: X1<TAB>X2, or error<TAB>MESSAGE.\n"
         "\n"
         "      --input=FILE        read the lines from FILE instead of standard input\n"
         "      --decimal-mark=C    read and write numbers with the decimal mark C (one\n"
         "                            character) instead of the locale's decimal point\n"
         "      --help              display this help and exit\n"
         "      --version           output version information and exit\n"
         "\n"
         "A coefficient may begin with a minus sign: 'velmora-solve 1 -3 2' prints 2 and 1.\n"
         "'--' ends the options.\n"
         "\n"
         "Exit status:\n"
         " 0  every equation was solved\n"
         " 1  some equation gave an error (a coefficient that is not a number, a negative\n"
         "    discriminant, A equal to zero, a value out of range, a line without 3 fields)\n"
         " 2  a usage error, input that cannot be read, or output that cannot be written\n"
         "\n"
         "Full documentation: man velmora-solve\n";
}

std::string VersionText() {
  return "velmora-solve (Velmora) " VELMORA_VERSION "\n"
         "Written by the Velmora developers.\n";
}

}  // namespace velmora::cli
