// TextToNumber over any bytes, under any settings a caller may have left in the unit.
//
// Holds for every input: the caller's control word and exception flags come back exactly;
// the result does not depend on them; a text that is not of the accepted form is rejected
// and one of modest magnitude is accepted; a rejection carries exactly the fixed message
// around the text; an accepted value stored as a six-byte real and widened again narrows
// to the same six bytes.
#include <cmath>
#include <iterator>
#include <optional>

#include "fuzz_support.h"

namespace velmora::fuzz {
namespace {

struct Conversion {
  FloatState Before{}, After{};
  bool Accepted = false;
  Extended Value = 0;
  std::string Message;
};

__attribute__((noinline)) Conversion ConvertUnder(std::string_view text, std::uint16_t control,
                                                  std::uint16_t flags) {
  Conversion c;
  LoadFloatState(control, flags);
  c.Before = ReadFloatState();
  try {
    c.Value = TextToNumber(text);
    c.Accepted = true;
  } catch (const EConvertError& e) {
    c.Message = e.Message();
  } catch (...) {
    InitFloatEnvironment();
    FUZZ_CHECK(false, "an error other than EConvertError left TextToNumber");
  }
  c.After = ReadFloatState();
  InitFloatEnvironment();
  return c;
}

enum class Verdict { Accept, Reject, Either };

// The accepted form, read on its own terms: spaces, a sign, digits with at most one
// decimal mark, an exponent of at most 4999, spaces, over the first 63 characters. A
// number of this form below 10^4931 must be taken and one from 10^4933 up must not; the
// extended range ends between them (about 1.19·10^4932).
Verdict ExpectedVerdict(const std::vector<char32_t>& text, char32_t mark) {
  constexpr char32_t kEnd = 0x110000;  // no character has this code
  const std::size_t n = text.size() < 63 ? text.size() : 63;
  std::size_t i = 0;
  const auto cur = [&] { return i < n ? text[i] : kEnd; };
  const auto digit = [&] { return cur() >= U'0' && cur() <= U'9'; };

  while (cur() == U' ') ++i;
  if (cur() == U'+' || cur() == U'-') ++i;
  std::string digits;
  int fraction = 0;
  bool sawMark = false;
  while (digit()) digits += static_cast<char>(text[i++]);
  if (cur() == mark) {
    sawMark = true;
    ++i;
    while (digit()) digits += static_cast<char>(text[i++]), ++fraction;
  }
  if (digits.empty() && !sawMark) return Verdict::Reject;
  long exponent = 0;
  if (cur() == U'e' || cur() == U'E') {
    ++i;
    bool negative = false;
    if (cur() == U'+' || cur() == U'-') negative = text[i++] == U'-';
    while (digit()) {
      exponent = exponent * 10 + (text[i++] - U'0');
      if (exponent > 100000) exponent = 100000;
    }
    if (exponent > 4999) return Verdict::Reject;
    if (negative) exponent = -exponent;
  }
  while (cur() == U' ') ++i;
  if (cur() != kEnd) return Verdict::Reject;

  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return Verdict::Accept;  // zero, of either sign
  // 10^(upper - 1) ≤ magnitude < 10^upper
  const long upper = static_cast<long>(digits.size() - first) + exponent - fraction;
  if (upper <= 4931) return Verdict::Accept;
  if (upper - 1 >= 4933) return Verdict::Reject;
  return Verdict::Either;
}

bool StartsWithMinus(const std::vector<char32_t>& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == U' ') ++i;
  return i < text.size() && text[i] == U'-';
}

void CheckSixByteStorage(Extended value) {
  constexpr Extended kOverflowBound = 0x1p127L - 0x1p86L;
  const Extended magnitude = __builtin_fabsl(value);
  FUZZ_CHECK(!std::isnan(value) && !std::isinf(value), "an accepted text gave no finite value");
  std::optional<SixByteReal> stored;
  try {
    stored = ExtendedToSixByte(value);
  } catch (const EOverflow& e) {
    FUZZ_CHECK(magnitude >= kOverflowBound, "storing %.21Lg overflowed", value);
    FUZZ_CHECK(e.Message() == "Floating point overflow", "overflow message %s", e.what());
    return;
  }
  FUZZ_CHECK(magnitude < kOverflowBound, "storing %.21Lg did not overflow", value);
  if (magnitude < 0x1p-128L) FUZZ_CHECK(*stored == SixByteReal{}, "%.21Lg is not stored as zero", value);
  const SixByteReal again = ExtendedToSixByte(SixByteToExtended(*stored));
  FUZZ_CHECK(again == *stored, "widening and narrowing changed the six bytes of %.21Lg", value);
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  using namespace velmora::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::uint32_t hash = HashInput(data, size);
  DecimalMark = PickDecimalMark(hash);
  const std::uint16_t control = kCallerControlWords[(hash >> 2) % std::size(kCallerControlWords)];
  const std::uint16_t flags = static_cast<std::uint16_t>((hash >> 8) & kFlagMask);

  const Conversion c = ConvertUnder(text, control, flags);
  FUZZ_CHECK(c.Before == c.After, "caller state %04X/%02X came back as %04X/%02X", c.Before.Control,
             c.Before.Flags, c.After.Control, c.After.Flags);

  // The program's own environment must give the very same outcome.
  if (control != kCallerControlWords[0] || flags != 0) {
    const Conversion reference = ConvertUnder(text, kCallerControlWords[0], 0);
    FUZZ_CHECK(reference.Accepted == c.Accepted && reference.Message == c.Message &&
                   (!c.Accepted || SameBits(reference.Value, c.Value)),
               "the outcome depends on the caller's control word %04X", control);
  }

  const std::vector<char32_t> chars = DecodeEachByte(text);
  const Verdict verdict = ExpectedVerdict(chars, DecimalMark);
  if (verdict == Verdict::Accept) FUZZ_CHECK(c.Accepted, "rejected: %s", c.Message.c_str());
  if (verdict == Verdict::Reject) FUZZ_CHECK(!c.Accepted, "accepted as %.21Lg", c.Value);

  if (!c.Accepted) {
    CheckMessageShape(c.Message);
    const std::string expected = ExpectedConvertMessage(text);
    FUZZ_CHECK(c.Message == expected, "message\n  %s\nexpected\n  %s", Hex(c.Message).c_str(),
               Hex(expected).c_str());
    return 0;
  }
  FUZZ_CHECK(std::signbit(c.Value) == StartsWithMinus(chars), "sign of %.21Lg", c.Value);
  CheckSixByteStorage(c.Value);
  return 0;
}
