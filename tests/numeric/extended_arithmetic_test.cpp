// The extended arithmetic's results and flags on the cases that decide it, each the x87
// unit's own answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "extended_cases.h"
#include "x87_oracle.h"

namespace velmora::testing {
namespace {

// A row's flags are an exact expectation, since the comparison of outcomes tests the whole set for
// equality. O | P asks for both and nothing else, and 0 asks that no flag at all be raised.
constexpr FloatFlags I = kFlagInvalid, D = kFlagDenormal, Z = kFlagZeroDivide, O = kFlagOverflow,
                     U = kFlagUnderflow, P = kFlagPrecision;

// One case as text, decoded by Expected and by the first test. Ten-byte values need exactly 20 hex
// digits, 4 for sign and exponent and 16 for the significand. BFFF8000000000000000 is therefore
// −1: the sign bit over the exponent 3FFF of 2^0, and a significand with just its integer bit set.
struct Row {
  const char* Op;
  const char* A;  // hex of the 10 bytes, sign and exponent first; fromint: a decimal integer
  // Parsed for the two-operand operations alone; the other rows leave it empty.
  const char* B;
  // How this is read depends on the operation, so a row whose Op is changed may need its Expected
  // rewritten in another form.
  const char* Expected;  // hex; cmp: < = > or ?; toint: a decimal integer
  FloatFlags Flags;
  // Goes into the failure message and has no part in the check.
  const char* Why;
};

constexpr Row kRows[] = {
    // Rounding of sums, ties to even.
    {"add", "3FFF8000000000000000", "3FBF8000000000000000", "3FFF8000000000000000", P, "1 + 2^-64: a tie, stays even"},
    {"add", "3FFF8000000000000000", "3FC0C000000000000000", "3FFF8000000000000002", P, "1 + 1.5 units: a tie, up to even"},
    {"add", "3FFF8000000000000000", "BFFF8000000000000000", "00000000000000000000", 0, "x + −x is +0"},
    {"add", "80000000000000000000", "80000000000000000000", "80000000000000000000", 0, "−0 + −0 is −0"},
    {"add", "00000000000000000000", "80000000000000000000", "00000000000000000000", 0, "+0 + −0 is +0"},
    {"add", "7FFEFFFFFFFFFFFFFFFF", "7FFEFFFFFFFFFFFFFFFF", "7FFF8000000000000000", O | P, "overflow gives infinity"},
    {"add", "7FFEFFFFFFFFFFFFFFFF", "3FFF8000000000000000", "7FFEFFFFFFFFFFFFFFFF", P, "largest + 1 stays"},
    {"add", "00004000000000000000", "00004000000000000000", "00018000000000000000", D, "two denormals make a normal, exactly"},
    {"add", "7FFF8000000000000000", "FFFF8000000000000000", "FFFFC000000000000000", I, "inf − inf: the default NaN"},
    {"add", "3FFF4000000000000000", "3FFF8000000000000000", "FFFFC000000000000000", I, "an unnormal is invalid"},
    {"add", "00008000000000000000", "00000000000000000000", "00018000000000000000", D, "a pseudo-denormal comes out normal"},
    // NaN operands.
    {"add", "7FFF8000000000000001", "7FFFC000000000000000", "7FFFC000000000000000", I, "quiet NaN over signalling"},
    {"add", "FFFFBFFFFFFFFFFFFFFF", "7FFFC000000000000001", "7FFFC000000000000001", I, "quiet NaN over a signalling one with a larger payload"},
    {"add", "7FFFC000000000000001", "FFFFC000000000000002", "FFFFC000000000000002", 0, "two quiet NaNs: the larger significand"},
    {"add", "FFFFC000000000000000", "7FFFC000000000000000", "7FFFC000000000000000", 0, "equal NaN significands: the positive one"},
    {"add", "7FFF8000000000000001", "3FFF8000000000000000", "7FFFC000000000000001", I, "a signalling NaN is quieted"},
    {"sub", "3FFF8000000000000000", "FFFFC000000000000001", "FFFFC000000000000001", 0, "subtraction keeps a NaN's sign"},
    {"sub", "3FFF8000000000000000", "FFFF8000000000000000", "7FFF8000000000000000", 0, "1 − (−inf) is +inf"},
    {"sub", "3FFF8000000000000000", "3FFF8000000000000000", "00000000000000000000", 0, "x − x is +0"},
    // Products at the bottom of the range: tininess is judged after rounding.
    {"mul", "8FE28000000008000000", "B01DFFFFFFFFF0000000", "00018000000000000000", P, "rounds up to the smallest normal: no underflow"},
    {"mul", "08F48000000000000000", "370BFFFFFFFFFFFFFFFF", "00018000000000000000", U | P, "tiny after rounding, rounded up to the smallest normal"},
    {"mul", "00000000000000000001", "00000000000000000001", "00000000000000000000", D | U | P, "denormal × denormal underflows to 0"},
    {"mul", "00000000000000000000", "7FFF8000000000000000", "FFFFC000000000000000", I, "0 × inf"},
    {"mul", "00000000000000000001", "7FFF8000000000000000", "7FFF8000000000000000", D, "denormal × inf"},
    {"mul", "40008000000000000000", "7FFE8000000000000000", "7FFF8000000000000000", O | P, "2 × 2^16383 overflows"},
    // Quotients.
    {"div", "3FFF8000000000000000", "4000C000000000000000", "3FFDAAAAAAAAAAAAAAAB", P, "1 / 3"},
    {"div", "3FFF8000000000000000", "4002A000000000000000", "3FFBCCCCCCCCCCCCCCCD", P, "1 / 10"},
    {"div", "00000000000000000001", "00000000000000000000", "7FFF8000000000000000", Z, "denormal ÷ 0: no denormal flag"},
    {"div", "BFFF8000000000000000", "00000000000000000000", "FFFF8000000000000000", Z, "−1 ÷ 0"},
    {"div", "00000000000000000000", "80000000000000000000", "FFFFC000000000000000", I, "0 ÷ 0"},
    {"div", "7FFF8000000000000000", "7FFF8000000000000000", "FFFFC000000000000000", I, "inf ÷ inf"},
    {"div", "00000000000000000000", "00000000000000000001", "00000000000000000000", D, "0 ÷ denormal"},
    // Square roots.
    {"sqrt", "40008000000000000000", "", "3FFFB504F333F9DE6484", P, "√2"},
    {"sqrt", "40018000000000000000", "", "40008000000000000000", 0, "√4 exactly"},
    {"sqrt", "80000000000000000000", "", "80000000000000000000", 0, "√−0 is −0"},
    {"sqrt", "80000000000000000001", "", "FFFFC000000000000000", I, "√ of a negative denormal: no denormal flag"},
    {"sqrt", "00000000000000000002", "", "1FE18000000000000000", D, "√2^-16444 exactly"},
    {"sqrt", "FFFF8000000000000000", "", "FFFFC000000000000000", I, "√−inf"},
    // Comparisons.
    {"cmp", "00000000000000000000", "80000000000000000000", "=", 0, "+0 = −0"},
    {"cmp", "7FFFC000000000000000", "3FFF8000000000000000", "?", I, "a quiet NaN is unordered and invalid"},
    {"cmp", "00000000000000000001", "00000000000000000000", ">", D, "denormal > 0"},
    {"cmp", "00008000000000000000", "00018000000000000000", "=", D, "a pseudo-denormal equals the smallest normal"},
    {"cmp", "BFFF8000000000000000", "BFFF8000000000000001", ">", 0, "−1 > −(1 + 2^-63)"},
    // Rounding to an integer.
    {"rndint", "4000A000000000000000", "", "40008000000000000000", P, "2.5 to 2"},
    {"rndint", "4000E000000000000000", "", "40018000000000000000", P, "3.5 to 4"},
    {"rndint", "BFFE8000000000000000", "", "80000000000000000000", P, "−0.5 to −0"},
    {"rndint", "3FFEC000000000000000", "", "3FFF8000000000000000", P, "0.75 to 1"},
    {"rndint", "00000000000000000001", "", "00000000000000000000", D | P, "a denormal to 0"},
    {"toint", "4000A000000000000000", "", "2", P, "2.5 to 2"},
    {"toint", "403E8000000000000000", "", "-9223372036854775808", I, "2^63 is out of range"},
    {"toint", "C03E8000000000000000", "", "-9223372036854775808", 0, "−2^63 is in range"},
    {"toint", "403DFFFFFFFFFFFFFFFF", "", "-9223372036854775808", I, "2^63 − 0.5 rounds to 2^63, out of range"},
    {"toint", "7FFFC000000000000000", "", "-9223372036854775808", I, "NaN"},
    {"toint", "00000000000000000001", "", "0", P, "a denormal: precision only"},
    {"fromint", "-9223372036854775808", "", "C03E8000000000000000", 0, "INT64_MIN"},
    {"fromint", "-1", "", "BFFF8000000000000000", 0, "−1"},
    {"fromint", "0", "", "00000000000000000000", 0, "0 is +0"},
};

// Puts the row's answer into the same layout RunSoftware uses for its own, so that one equality
// test serves every operation. Orders and integers travel in the significand with a zero
// SignExponent.
Outcome Expected(const Row& row, Operation op) {
  Outcome out;
  out.Flags = row.Flags;
  if (op == Operation::Compare) {
    const std::string e = row.Expected;
    // Whatever is not one of the three signs counts as unordered, so a mistyped order is taken for
    // "?" and not reported as such.
    const ExtendedOrder order = e == "<" ? ExtendedOrder::Less
                                : e == "=" ? ExtendedOrder::Equal
                                : e == ">" ? ExtendedOrder::Greater
                                           : ExtendedOrder::Unordered;
    out.Value = {static_cast<std::uint64_t>(order), 0};
  } else if (op == Operation::ToInt64) {
    // The integer is kept as its two's complement bits: -9223372036854775808 becomes
    // 0x8000000000000000.
    out.Value = {static_cast<std::uint64_t>(std::strtoll(row.Expected, nullptr, 10)), 0};
  } else {
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot stand
    // in a function that returns an Outcome.
    EXPECT_TRUE(ParseHex(row.Expected, out.Value)) << row.Expected;
  }
  return out;
}

// Each row is decoded, run and compared on its own. A wrong answer lets the remaining rows run,
// while text that cannot be parsed ends the test at that row.
TEST(ExtendedArithmetic, GivesTheUnitsResultsAndFlags) {
  for (const Row& row : kRows) {
    Operation op{};
    ASSERT_TRUE(ParseOperation(row.Op, op)) << row.Op;
    // Both operands get defined values here, which matters because Describe prints B even for
    // operations that take only A.
    Case c{};
    if (op == Operation::FromInt64) {
      // The integer's bits are passed through the significand, and RunSoftware casts them back to
      // signed: "-1" arrives as sixteen F digits.
      c.A.Significand = static_cast<std::uint64_t>(std::strtoll(row.A, nullptr, 10));
    } else {
      ASSERT_TRUE(ParseHex(row.A, c.A)) << row.A;
      if (IsBinary(op)) {
        ASSERT_TRUE(ParseHex(row.B, c.B)) << row.B;
      }
    }
    const Outcome expected = Expected(row, op), actual = RunSoftware(op, c);
    EXPECT_EQ(expected, actual) << row.Why << ": " << Describe(op, c, expected, actual);
#ifdef VELMORA_HAVE_X87
    // Where the unit is at hand, the table itself is checked against it.
    const Outcome unit = RunX87(op, c);
    // Describe labels its first outcome x87 and its second ours, so the unit goes first and "ours"
    // in this message means the table.
    EXPECT_EQ(expected, unit) << row.Why << ": the table disagrees with the unit, " << Describe(op, c, unit, expected);
#endif
  }
}

// A 64-bit significand can hold any unsigned 64-bit integer, so no rounding is needed and the
// function takes no flags. 0x7FFFFFFFFFFFFFFF has its top bit clear: it is shifted up one place to
// end in E, under the exponent 3FFF + 62 = 403D. From 2^63 on the value fills the significand
// unshifted, with exponent 403E, where a signed conversion of the same bits would give a negative
// number.
TEST(ExtendedArithmetic, FromUint64IsExactOverTheWholeRange) {
  struct {
    std::uint64_t Value;
    const char* Expected;
  } const rows[] = {
      {0, "00000000000000000000"},
      {1, "3FFF8000000000000000"},
      {0x7FFFFFFFFFFFFFFF, "403DFFFFFFFFFFFFFFFE"},
      {0x8000000000000000, "403E8000000000000000"},
      {0xFFFFFFFFFFFFFFFF, "403EFFFFFFFFFFFFFFFF"},
  };
  // Compared as hex, so the encoding itself must match and a failure shows both patterns.
  for (const auto& row : rows) EXPECT_EQ(Hex(ext::FromUint64(row.Value)), row.Expected) << row.Value;
  // Below 2^63 it is fild's answer.
  for (std::int64_t v : {std::int64_t{12345}, INT64_MAX, std::int64_t{1} << 40})
    EXPECT_EQ(Hex(ext::FromUint64(static_cast<std::uint64_t>(v))), Hex(ext::FromInt64(v)));
}

#ifdef VELMORA_HAVE_X87
// The arithmetic keeps no hardware state: a caller's x87 control word (24-bit precision,
// rounding toward zero, faults unmasked) and SSE control (rounding down, faults unmasked)
// change no bit of it.
TEST(ExtendedArithmetic, GivesTheSameBitsUnderAnyCallerSetting) {
  std::vector<std::pair<Operation, Case>> cases;
  for (Operation op : kAllOperations) {
    // The fixed seed gives the same operands on each run, so a difference can be reproduced.
    CaseGenerator generator(op, 99);
    for (int i = 0; i < 20000; ++i) cases.emplace_back(op, generator.Next());
  }
  // The reference answers are computed before the control registers are touched; the later pass
  // must repeat them.
  std::vector<Outcome> expected;
  for (const auto& [op, c] : cases) expected.push_back(RunSoftware(op, c));
  std::uint16_t savedControl = 0;
  std::uint32_t savedSse = 0;
  // The 0x0C00 part selects rounding toward zero and the precision field is 00, for 24 bits. The
  // low bits leave invalid, zero divide and overflow unmasked, so x87 code relying on the caller's
  // setting would either round differently or trap.
  const std::uint16_t control = 0x0C72;
  const std::uint32_t sse = 0x2000;  // rounding down, every fault unmasked
  // Both settings are saved first, since the rest of the process runs on them after this test.
  asm volatile("fnstcw %0\n\tstmxcsr %1" : "=m"(savedControl), "=m"(savedSse));
  // Pending exceptions are cleared before the load: one left over from earlier code would trap at
  // a following x87 instruction once its mask is lifted. The memory clobber keeps the compiler
  // from moving memory accesses across the switch.
  asm volatile("fnclex\n\tfldcw %0\n\tldmxcsr %1" : : "m"(control), "m"(sse) : "memory");
  // Differences are only counted inside the loop, so that no assertion or message formatting runs
  // under the altered settings.
  std::size_t differences = 0;
  for (std::size_t i = 0; i < cases.size(); ++i)
    differences += !(RunSoftware(cases[i].first, cases[i].second) == expected[i]);
  // The restore comes before the assertion, and clears the exception flags first for the same
  // reason as above.
  asm volatile("fnclex\n\tfldcw %0\n\tldmxcsr %1" : : "m"(savedControl), "m"(savedSse) : "memory");
  EXPECT_EQ(differences, 0u);
}
#endif

TEST(ExtendedArithmetic, FlagsAreStickyAndNegateRaisesNothing) {
  // Starts with a flag that neither operation below raises, so its survival shows that flags are
  // added to the caller's set and not assigned.
  FloatFlags flags = kFlagZeroDivide;
  const Extended three = ext::FromInt64(3);
  ext::Divide(ext::FromInt64(1), three, flags);
  EXPECT_EQ(flags, kFlagZeroDivide | kFlagPrecision);
  // 3 + 3 = 6 is exact and raises nothing, yet the precision flag from 1 / 3 must still be there.
  ext::Add(three, three, flags);
  EXPECT_EQ(flags, kFlagZeroDivide | kFlagPrecision);
  // A signalling NaN: the integer bit is set and the bit below it clear. Arithmetic would quiet it
  // to C000000000000001 and raise invalid, whereas Negate takes no flags and must turn 7FFF into
  // FFFF with the significand untouched.
  constexpr Extended nan = {0x8000000000000001ULL, 0x7FFF};
  EXPECT_EQ(ext::Negate(nan).SignExponent, 0xFFFF);
  EXPECT_EQ(ext::Negate(nan).Significand, nan.Significand);
}

}  // namespace
}  // namespace velmora::testing
