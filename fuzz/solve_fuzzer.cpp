// Solve over any three texts: the input split at its first two newlines into A, B and C.
//
// Holds for every input: the only errors are the convert error of the first text that is
// not a number, "Floating point overflow" for the first coefficient that cannot be
// stored, or one arithmetic fault; the kind of fault matches the coefficients as stored;
// a failed run leaves the result texts as they were; a successful run's texts are the
// stored roots printed and read back to the same six bytes; the processor's floating-point
// state, whatever a caller left there, comes back untouched and changes nothing; and a
// second run of the same texts ends the same way.
#include <optional>

#include "fuzz_support.h"
#include "solver/solve.h"

namespace velmora::fuzz {
namespace {

enum class Kind { None, Convert, InvalidOp, ZeroDivide, Overflow, Other };

struct Run {
  Kind Error = Kind::None;
  std::string Message;
  FloatState After{};
};

Run SolveOnce(SolverState& state, std::string_view a, std::string_view b, std::string_view c,
              const CallerSettings& settings = kCallerSettings[0], std::uint16_t flags = 0) {
  Run run;
  LoadFloatState(settings.Control, flags, settings.Mxcsr);
  const FloatState before = ReadFloatState();
  try {
    Solve(state, a, b, c);
  } catch (const EConvertError& e) {
    run = {Kind::Convert, e.Message(), {}};
  } catch (const EInvalidOp& e) {
    run = {Kind::InvalidOp, e.Message(), {}};
  } catch (const EZeroDivide& e) {
    run = {Kind::ZeroDivide, e.Message(), {}};
  } catch (const EOverflow& e) {
    run = {Kind::Overflow, e.Message(), {}};
  } catch (...) {
    run = {Kind::Other, {}, {}};
  }
  run.After = ReadFloatState();
  ResetFloatState();
  FUZZ_CHECK(run.After == before, "caller state %04X/%02X/%08X came back as %04X/%02X/%08X", before.Control,
             before.Flags, before.Mxcsr, run.After.Control, run.After.Flags, run.After.Mxcsr);
  return run;
}

// The first error of reading and storing the coefficients, if any, and the stored values.
struct Stored {
  std::optional<Run> Error;
  Extended A{}, B{}, C{};
};

Stored StoreCoefficients(std::string_view a, std::string_view b, std::string_view c) {
  Stored s;
  Extended* slots[] = {&s.A, &s.B, &s.C};
  const std::string_view texts[] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    try {
      *slots[i] = SixByteToExtended(ExtendedToSixByte(TextToNumber(texts[i])));
    } catch (const EConvertError& e) {
      s.Error = Run{Kind::Convert, e.Message(), {}};
      break;
    } catch (const EOverflow& e) {
      s.Error = Run{Kind::Overflow, e.Message(), {}};
      break;
    }
  }
  return s;
}

bool IsZero(Extended v) { return (v.SignExponent & kExtendedExponentMask) == 0 && v.Significand == 0; }
bool IsNegative(Extended v) { return SplitExtended(v).Negative && !IsZero(v); }

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  using namespace velmora::fuzz;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view fields[3];
  for (int i = 0; i < 2; ++i) {
    const std::size_t newline = rest.find('\n');
    fields[i] = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
  }
  fields[2] = rest;
  const std::uint32_t hash = HashInput(data, size);
  const CallerSettings& settings = kCallerSettings[hash % std::size(kCallerSettings)];
  const std::uint16_t callerFlags = static_cast<std::uint16_t>((hash >> 8) & kFlagMask);

  InitFloatEnvironment();
  SolverState state;
  state.X1Text = "previous X1";
  state.X2Text = "previous X2";
  const Run run = SolveOnce(state, fields[0], fields[1], fields[2], settings, callerFlags);
  FUZZ_CHECK(run.Error != Kind::Other, "an error of an unexpected class left Solve");

  const Stored stored = StoreCoefficients(FirstCharacters(fields[0], 255), FirstCharacters(fields[1], 255),
                                          FirstCharacters(fields[2], 255));
  if (stored.Error) {
    FUZZ_CHECK(run.Error == stored.Error->Error && run.Message == stored.Error->Message,
               "Solve said \"%s\", storing the coefficients says \"%s\"", run.Message.c_str(),
               stored.Error->Message.c_str());
  } else {
    FUZZ_CHECK(run.Error != Kind::Convert, "a convert error for texts that all read: %s", run.Message.c_str());
    const char* expected = run.Error == Kind::InvalidOp    ? "Invalid floating point operation"
                           : run.Error == Kind::ZeroDivide ? "Floating point division by zero"
                           : run.Error == Kind::Overflow   ? "Floating point overflow"
                                                           : "";
    FUZZ_CHECK(run.Message == expected, "message \"%s\"", run.Message.c_str());
    // A = 0: X1's sum is |B| - B, zero divided by zero unless B < 0. A ≠ 0 with a negative
    // discriminant: the square root is invalid. (The discriminant is formed as the solve
    // command forms it; six-byte operands keep it far inside the extended range.)
    if (IsZero(stored.A)) {
      FUZZ_CHECK(run.Error == (IsNegative(stored.B) ? Kind::ZeroDivide : Kind::InvalidOp), "A = 0 gave \"%s\"",
                 run.Message.c_str());
    } else {
      FloatFlags flags = 0;
      const Extended s = ext::Multiply(stored.B, stored.B, flags);
      const Extended q = ext::Multiply(ext::Multiply(stored.A, ext::FromInt64(4), flags), stored.C, flags);
      const bool negative = IsNegative(ext::Subtract(s, q, flags));
      if (negative) FUZZ_CHECK(run.Error == Kind::InvalidOp, "d < 0 gave \"%s\"", run.Message.c_str());
      else FUZZ_CHECK(run.Error == Kind::None || run.Error == Kind::Overflow, "d >= 0 gave \"%s\"",
                      run.Message.c_str());
    }
  }

  if (run.Error != Kind::None) {
    FUZZ_CHECK(state.X1Text == "previous X1" && state.X2Text == "previous X2", "a failed run wrote a result");
    CheckMessageShape(run.Message);
  } else {
    const std::pair<const SixByteReal*, const std::string*> roots[] = {{&state.X1, &state.X1Text},
                                                                       {&state.X2, &state.X2Text}};
    for (const auto& [root, text] : roots) {
      FUZZ_CHECK(DecodeEachByte(*text).size() <= 21, "root text \"%s\"", text->c_str());
      FUZZ_CHECK(*text == NumberToText(SixByteToExtended(*root)), "root text \"%s\" is not its root",
                 text->c_str());
      try {
        FUZZ_CHECK(ExtendedToSixByte(TextToNumber(*text)) == *root, "\"%s\" reads back as another root",
                   text->c_str());
      } catch (const Exception& e) {
        FUZZ_CHECK(false, "root text \"%s\" does not read back: %s", text->c_str(), e.what());
      }
    }
  }

  // Pressing Solve again with the same texts, in the state a process starts with, ends the
  // same way.
  SolverState again = state;
  const Run second = SolveOnce(again, fields[0], fields[1], fields[2]);
  FUZZ_CHECK(second.Error == run.Error && second.Message == run.Message, "a second run said \"%s\"",
             second.Message.c_str());
  if (run.Error == Kind::None)
    FUZZ_CHECK(again.X1 == state.X1 && again.X2 == state.X2 && again.X1Text == state.X1Text &&
                   again.X2Text == state.X2Text,
               "a second run gave other roots");
  return 0;
}
