// NumberToText over any six bytes, under any floating-point state a caller may have left in
// the processor.
//
// Holds for every six-byte real: widening and narrowing gives back its bytes (a zero
// exponent byte reads as +0); its text has at most 21 characters of digits, one sign, one
// decimal mark and an exponent; the text is the same under every caller state and a second
// conversion gives it again; the processor's floating-point state comes back exactly;
// and the text read back is a number that is stored as the very same six-byte real. The
// last holds because 15 significant digits are far finer than the 40-bit significand
// (half a unit of its last place is at least 4.5·10^-13 of the value, the printed digits
// are within 5·10^-15), so nothing shown is ever a different six-byte value.
#include <iterator>

#include "fuzz_support.h"

namespace velmora::fuzz {
namespace {

struct Printed {
  FloatState Before{}, After{};
  std::string Text;
};

__attribute__((noinline)) Printed PrintUnder(Extended value, velmora::NumberOptions options,
                                             const CallerSettings& settings, std::uint16_t flags) {
  Printed p;
  LoadFloatState(settings.Control, flags, settings.Mxcsr);
  p.Before = ReadFloatState();
  try {
    p.Text = NumberToText(value, options);
  } catch (...) {
    ResetFloatState();
    FUZZ_CHECK(false, "NumberToText raised an error");
  }
  p.After = ReadFloatState();
  ResetFloatState();
  return p;
}

std::string Bytes(const SixByteReal& r) {
  return Hex(std::string_view(reinterpret_cast<const char*>(r.Bytes.data()), r.Bytes.size()));
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  using namespace velmora::fuzz;
  if (size < 6) return -1;  // not a six-byte real: keep it out of the corpus
  SixByteReal input;
  std::memcpy(input.Bytes.data(), data, 6);
  // A seventh byte, when present, picks the decimal mark and the caller's settings.
  const std::uint32_t choice = size > 6 ? data[6] : 0;
  const NumberOptions options{PickDecimalMark(choice)};
  const CallerSettings& settings = kCallerSettings[(choice >> 2) % std::size(kCallerSettings)];
  const std::uint16_t flags = static_cast<std::uint16_t>(size > 7 ? data[7] & kFlagMask : 0);

  const Extended value = SixByteToExtended(input);
  SixByteReal canonical;
  try {
    canonical = ExtendedToSixByte(value);
  } catch (...) {
    FUZZ_CHECK(false, "a six-byte real (%s) cannot be stored again", Bytes(input).c_str());
  }
  if (input.Bytes[0] != 0) {
    FUZZ_CHECK(canonical == input, "%s came back as %s", Bytes(input).c_str(), Bytes(canonical).c_str());
  } else {
    FUZZ_CHECK(canonical == SixByteReal{} && SameBits(value, Extended{}), "%s is not +0", Bytes(input).c_str());
  }

  const Printed p = PrintUnder(value, options, settings, flags);
  FUZZ_CHECK(p.Before == p.After, "caller state %04X/%02X/%08X came back as %04X/%02X/%08X", p.Before.Control,
             p.Before.Flags, p.Before.Mxcsr, p.After.Control, p.After.Flags, p.After.Mxcsr);
  const Printed reference = PrintUnder(value, options, kCallerSettings[0], 0);
  FUZZ_CHECK(reference.Text == p.Text, "\"%s\" under caller state %04X, \"%s\" under the default", p.Text.c_str(),
             settings.Control, reference.Text.c_str());
  FUZZ_CHECK(IsWellFormedUtf8(p.Text), "text of %s is not well-formed UTF-8", Bytes(input).c_str());
  const std::vector<char32_t> chars = DecodeEachByte(p.Text);
  FUZZ_CHECK(chars.size() <= 21, "text \"%s\" has %zu characters", p.Text.c_str(), chars.size());
  int marks = 0, exponents = 0, significant = 0;
  bool leading = true;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == options.DecimalMark) {
      ++marks;
    } else if (c == U'E') {
      ++exponents;
    } else if (c == U'-') {
      FUZZ_CHECK(i == 0 || chars[i - 1] == U'E', "stray minus in \"%s\"", p.Text.c_str());
    } else {
      FUZZ_CHECK(c >= U'0' && c <= U'9', "character U+%04X in \"%s\"", static_cast<unsigned>(c), p.Text.c_str());
      if (exponents == 0 && (c != U'0' || !leading)) leading = false, ++significant;
    }
  }
  FUZZ_CHECK(marks <= 1 && exponents <= 1 && significant <= 15, "layout of \"%s\"", p.Text.c_str());
  FUZZ_CHECK(p.Text != "-0" && !(p.Text[0] == '-' && canonical == SixByteReal{}), "a negative zero shown");

  Extended back;
  try {
    back = TextToNumber(p.Text, options);
  } catch (const EConvertError& e) {
    FUZZ_CHECK(false, "the text of %s is not read back: %s", Bytes(input).c_str(), e.what());
  }
  SixByteReal stored;
  try {
    stored = ExtendedToSixByte(back);
  } catch (const EOverflow&) {
    FUZZ_CHECK(false, "\"%s\" overflows when stored again", p.Text.c_str());
  }
  FUZZ_CHECK(stored == canonical, "\"%s\" of %s is stored as %s", p.Text.c_str(), Bytes(canonical).c_str(),
             Bytes(stored).c_str());
  return 0;
}
