// TextToNumber over any bytes, under any floating-point state a caller may have left in the
// processor.
//
// Holds for every input: the processor's floating-point state comes back exactly; the
// outcome does not depend on it and a second conversion gives it again bit for bit; a text that is not of the accepted form is rejected
// and one of modest magnitude is accepted; a rejection carries exactly the fixed message
// around the text; an accepted value stored as a six-byte real and widened again narrows
// to the same six bytes.
#include <iterator>
#include <optional>

#include "fuzz_support.h"

namespace velmora::fuzz {
namespace {

struct Conversion {
  FloatState Before{}, After{};
  bool Accepted = false;
  Extended Value{};
  std::string Message;
};

__attribute__((noinline)) Conversion ConvertUnder(std::string_view text, velmora::NumberOptions options,
                                                  const CallerSettings& settings, std::uint16_t flags) {
  Conversion c;
  LoadFloatState(settings.Control, flags, settings.Mxcsr);
  c.Before = ReadFloatState();
  try {
    c.Value = TextToNumber(text, options);
    c.Accepted = true;
  } catch (const EConvertError& e) {
    c.Message = e.Message();
  } catch (...) {
    ResetFloatState();
    FUZZ_CHECK(false, "an error other than EConvertError left TextToNumber");
  }
  c.After = ReadFloatState();
  ResetFloatState();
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

// Magnitudes compared on the fields: both values finite and of one sign.
bool MagnitudeBelow(Extended value, Extended bound) {
  const ExtendedFields v = SplitExtended(value), b = SplitExtended(bound);
  if (v.BiasedExponent != b.BiasedExponent) return v.BiasedExponent < b.BiasedExponent;
  return v.Significand < b.Significand;
}

void CheckSixByteStorage(Extended value) {
  const ExtendedFields fields = SplitExtended(value);
  constexpr Extended kOverflowBound = {0xFFFFFFFFFF800000ull, 16383 + 126};  // 2^127 - 2^86
  constexpr Extended kSmallest = {0x8000000000000000ull, 16383 - 128};       // 2^-128
  const std::string hex = ExtendedHex(value);
  FUZZ_CHECK(fields.BiasedExponent != kExtendedExponentMask, "an accepted text gave no finite value: %s",
             hex.c_str());
  const Extended magnitude = JoinExtended({false, fields.BiasedExponent, fields.Significand});
  std::optional<SixByteReal> stored;
  try {
    stored = ExtendedToSixByte(value);
  } catch (const EOverflow& e) {
    FUZZ_CHECK(!MagnitudeBelow(magnitude, kOverflowBound), "storing %s overflowed", hex.c_str());
    FUZZ_CHECK(e.Message() == "Floating point overflow", "overflow message %s", e.what());
    return;
  }
  FUZZ_CHECK(MagnitudeBelow(magnitude, kOverflowBound), "storing %s did not overflow", hex.c_str());
  if (MagnitudeBelow(magnitude, kSmallest)) FUZZ_CHECK(*stored == SixByteReal{}, "%s is not stored as zero", hex.c_str());
  const SixByteReal again = ExtendedToSixByte(SixByteToExtended(*stored));
  FUZZ_CHECK(again == *stored, "widening and narrowing changed the six bytes of %s", hex.c_str());
}

}  // namespace
}  // namespace velmora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  using namespace velmora::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::uint32_t hash = HashInput(data, size);
  const NumberOptions options{PickDecimalMark(hash)};
  const CallerSettings& settings = kCallerSettings[(hash >> 2) % std::size(kCallerSettings)];
  const std::uint16_t flags = static_cast<std::uint16_t>((hash >> 8) & kFlagMask);

  const Conversion c = ConvertUnder(text, options, settings, flags);
  FUZZ_CHECK(c.Before == c.After, "caller state %04X/%02X/%08X came back as %04X/%02X/%08X", c.Before.Control,
             c.Before.Flags, c.Before.Mxcsr, c.After.Control, c.After.Flags, c.After.Mxcsr);

  // The default state must give the very same outcome, and so must a second conversion.
  const Conversion reference = ConvertUnder(text, options, kCallerSettings[0], 0);
  FUZZ_CHECK(reference.Accepted == c.Accepted && reference.Message == c.Message &&
                 (!c.Accepted || SameBits(reference.Value, c.Value)),
             "the outcome depends on the caller's state %04X (or differs between two runs)", settings.Control);

  const std::vector<char32_t> chars = DecodeEachByte(text);
  const Verdict verdict = ExpectedVerdict(chars, options.DecimalMark);
  if (verdict == Verdict::Accept) FUZZ_CHECK(c.Accepted, "rejected: %s", c.Message.c_str());
  if (verdict == Verdict::Reject) FUZZ_CHECK(!c.Accepted, "accepted as %s", ExtendedHex(c.Value).c_str());

  if (!c.Accepted) {
    CheckMessageShape(c.Message);
    const std::string expected = ExpectedConvertMessage(text);
    FUZZ_CHECK(c.Message == expected, "message\n  %s\nexpected\n  %s", Hex(c.Message).c_str(),
               Hex(expected).c_str());
    return 0;
  }
  FUZZ_CHECK(SplitExtended(c.Value).Negative == StartsWithMinus(chars), "sign of %s", ExtendedHex(c.Value).c_str());
  CheckSixByteStorage(c.Value);
  return 0;
}
