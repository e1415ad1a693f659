/*
 * Turns the arguments into one CommandLine in a single pass from left to right, then settles the
 * action from the operands gathered on the way. A long option's name goes through FindOption;
 * values go through TakeValue, which stores them in the result or hands back a ready usage error.
 * A usage error, --help or --version ends the pass at once, so later arguments are not looked at.
 * The path and the coefficients are views into the caller's arguments, whose text must outlive the
 * result.
 */
#include "command_line.h"

#include <array>
#include <charconv>

#include "punctuation.h"
#include "numeric/utf8.h"

#ifndef VELMORA_VERSION
#error "VELMORA_VERSION must name the project's version"
#endif

namespace velmora::cli {

namespace {

enum class Option { Help, Version, Input, DecimalMark, Jobs };

struct OptionName {
  std::string_view name;
  Option option;
  bool takesValue;
};

// Names stand without their dashes, as FindOption gets them. The count must match the entries: a
// spare one would have an empty name and match "--=x" exactly.
constexpr std::array<OptionName, 5> kOptions{{
    {"help", Option::Help, false},
    {"version", Option::Version, false},
    {"input", Option::Input, true},
    {"decimal-mark", Option::DecimalMark, true},
    {"jobs", Option::Jobs, true},
}};

// More threads than this only wait on the one reader and the one writer.
constexpr unsigned kMostJobs = 256;

// Bytes of a non-ASCII UTF-8 character fail this test, so a minus sign followed by such a decimal
// mark still starts a coefficient.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An exact name, or the one option the name begins.
const OptionName* FindOption(std::string_view name, bool& ambiguous) {
  const OptionName* found = nullptr;
  ambiguous = false;
  for (const OptionName& option : kOptions) {
    if (option.name == name) return &option;
    if (option.name.starts_with(name)) {
      // Stays true from the second match on, since found is never cleared. The present names
      // differ in their first letter, so only an empty name, as in "--=x", is ambiguous; "--j"
      // finds jobs.
      ambiguous = found != nullptr;
      found = &option;
    }
  }
  return ambiguous ? nullptr : found;
}

// The mark the text names: one character, as UTF-8, that no number and no result line can
// hold otherwise. Punctuation is visible and is neither a digit, a space, a letter such as
// the exponent's E, a combining mark nor a control; of it only the minus sign belongs to a
// number. Tab and line feed, which part the fields and the lines, are not punctuation.
std::optional<char32_t> DecimalMarkOf(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::size_t pos = 0;
  const char32_t c = utf8::Decode(text, pos);
  // Bytes left over after the first character mean more than one was given: ".," stops at position
  // 1 of 2 and is refused.
  if (pos != text.size() || !IsPunctuation(c) || c == U'-') return std::nullopt;
  return c;
}

// The number must fill the whole text. "4x" stops early, "+4", " 4" and "" do not parse, a number
// too large for unsigned gives an error, and 0 and 257 fall outside the range.
std::optional<unsigned> JobCount(std::string_view text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs == 0 || jobs > kMostJobs) return std::nullopt;
  return jobs;
}

// Starts from a fresh CommandLine, so options taken before the error are dropped.
CommandLine UsageError(std::string message) {
  CommandLine result;
  result.Action = CommandLine::ActionKind::UsageError;
  result.UsageError = std::move(message);
  return result;
}

// Sets the option's value, or gives the usage error that refuses it.
std::optional<CommandLine> TakeValue(Option option, std::string_view value, CommandLine& result) {
  // A repeated option overwrites the earlier value: "-j2 -j4" leaves 4 jobs.
  switch (option) {
    case Option::Input:
      result.InputPath = value;
      break;
    case Option::DecimalMark:
      result.DecimalMark = DecimalMarkOf(value);
      if (!result.DecimalMark) {
        return UsageError("the decimal mark must be one punctuation character other than '-' (such as '.' or ','), not '" +
                          std::string(value) + "'");
      }
      break;
    case Option::Jobs:
      if (const std::optional<unsigned> jobs = JobCount(value)) {
        result.Jobs = *jobs;
      } else {
        return UsageError("the number of jobs must be a whole number from 1 to " + std::to_string(kMostJobs) +
                          ", not '" + std::string(value) + "'");
      }
      break;
    // ParseCommandLine returns on these two before it would call here; the cases keep the switch
    // complete.
    case Option::Help:
    case Option::Version:
      break;
  }
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine result;
  std::vector<std::string_view> operands;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // An empty argument is an operand too. As "-" alone is taken here, argument[1] below is in
    // range.
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      // Only the first "--" is dropped; a later one is an operand.
      optionsEnded = true;
      continue;
    }
    if (!argument.starts_with("--")) {
      // "-3", "-.5", "-,5": a coefficient. "-x": an option this program does not have.
      if (!IsAsciiLetter(argument[1])) {
        operands.push_back(argument);
        continue;
      }
      if (argument[1] != 'j') return UsageError("invalid option -- '" + std::string(argument.substr(1, 1)) + "'");
      // "-j N" or "-jN".
      std::string_view value = argument.substr(2);
      if (value.empty()) {
        if (i + 1 == arguments.size()) return UsageError("option requires an argument -- 'j'");
        // Stepping i here keeps the loop from reading the value again as an operand.
        value = arguments[++i];
      }
      if (std::optional<CommandLine> refused = TakeValue(Option::Jobs, value, result)) return *refused;
      continue;
    }
    const std::string_view body = argument.substr(2);
    const std::size_t equals = body.find('=');
    // Without an equals sign the position is npos, and substr then gives the whole body.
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
        // May be empty: "--jobs=" is refused by JobCount and does not fall back to the next
        // argument.
        value = body.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        // Taken even when it looks like an option: "--input --jobs=2" names a file "--jobs=2".
        value = arguments[++i];
      } else {
        return UsageError("option '--" + std::string(option->name) + "' requires an argument");
      }
    } else if (equals != std::string_view::npos) {
      return UsageError("option '--" + std::string(option->name) + "' doesn't allow an argument");
    }
    if (option->option == Option::Help || option->option == Option::Version) {
      result.Action = option->option == Option::Help ? CommandLine::ActionKind::Help : CommandLine::ActionKind::Version;
      return result;
    }
    if (std::optional<CommandLine> refused = TakeValue(option->option, value, result)) return *refused;
  }

  // Counted before the "-" test below, so among three operands a "-" is passed on as a
  // coefficient.
  if (operands.size() == 3) {
    if (result.InputPath) return UsageError("--input reads lines of coefficients; it takes no coefficients A B C");
    result.Action = CommandLine::ActionKind::Solve;
    result.Coefficients = std::move(operands);
    return result;
  }
  if (operands.empty() || (operands.size() == 1 && operands[0] == "-")) {
    // Tested before the reset below, so "- --input=-" is refused although both mean standard
    // input.
    if (!operands.empty() && result.InputPath) return UsageError("both '-' and --input name the input");
    // From here on an unset path is the one sign for standard input.
    if (result.InputPath == "-") result.InputPath.reset();
    result.Action = CommandLine::ActionKind::SolveLines;
    return result;
  }
  // Reached with two operands, more than three, or a single one other than "-".
  return UsageError("expected three coefficients A B C, or none to read lines of them; got " +
                    std::to_string(operands.size()) + " operand" + (operands.size() == 1 ? "" : "s"));
}

// The default of 1 job repeats CommandLine::Jobs and the exit statuses repeat ExitCode in
// cli/program.h; change them together.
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
         "                            punctuation character other than '-') instead of\n"
         "                            the locale's decimal point\n"
         "  -j, --jobs=N            solve lines on N threads at once (default 1); the\n"
         "                            output is the same, in the same order\n"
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
  // VELMORA_VERSION must be a quoted string literal, as it is joined to its neighbours at compile
  // time.
  return "velmora-solve (Velmora) " VELMORA_VERSION "\n"
         "Copyright (C) 2026 The Velmora developers\n"
         "This is free software under the MIT licence: you may use, change and pass it on.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace velmora::cli
