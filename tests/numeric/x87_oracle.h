// The x87 unit itself, as the reference the program's extended arithmetic is checked against.
// Each operation runs alone under control word 0x037F (every fault masked, 64-bit precision,
// rounding to nearest), between fnclex and fnstsw, so the flags are the operation's own.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
// Computes reference answers with inline assembly. RunX87 lays the operands out as ten-byte memory
// reals, runs the one instruction the operation selects, and returns the result with the flags it
// raised. ToBytes and FromBytes convert at either end, and two macros, which rely on RunX87's
// local names, hold the shared load, run and store sequence. Comparison and conversion to an
// integer return early with their answer in the significand; the other operations share the exit
// at the bottom. The caller's control word is put back after each run, but flags raised earlier
// are lost.
#define VELMORA_HAVE_X87 1

#include <cstdint>
#include <cstring>

#include "extended_cases.h"

namespace velmora::testing {

// Memory image for fldt and fstpt, which transfer ten bytes; the other six are padding.
struct alignas(16) X87Bytes {
  unsigned char Bytes[16];
};

// Significand in bytes 0 to 7, sign and exponent in 8 and 9, the little-endian order fldt expects.
// An 80-bit load converts nothing, so even a signalling NaN arrives unchanged.
inline X87Bytes ToBytes(Extended a) {
  X87Bytes r{};
  std::memcpy(r.Bytes, &a.Significand, 8);
  std::memcpy(r.Bytes + 8, &a.SignExponent, 2);
  return r;
}

inline Extended FromBytes(const X87Bytes& r) {
  Extended a;
  std::memcpy(&a.Significand, r.Bytes, 8);
  std::memcpy(&a.SignExponent, r.Bytes + 8, 2);
  return a;
}

// st(0) = a, st(1) = b, then INSN, then the status word and st(0) stored and the stack emptied.
#define VELMORA_X87_BINARY(INSN)                                                                 \
  asm volatile("fnstcw %[saved]\n\tfldcw %[cw]\n\tfldt %[b]\n\tfldt %[a]\n\tfnclex\n\t" INSN     \
               "\n\tfnstsw %[sw]\n\tfstpt %[r]\n\tfstp %%st(0)\n\tfnclex\n\tfldcw %[saved]"        \
               : [r] "=m"(r), [sw] "=m"(sw), [saved] "=m"(saved)                                 \
               : [a] "m"(x), [b] "m"(y), [cw] "m"(kControl)                                      \
               : "memory", "st", "st(1)")

// The status word is read before the result is stored, so it describes INSN alone. The last fnclex
// comes before the old control word returns: if that word unmasks a fault, a flag left standing
// would trap at a later x87 instruction.
#define VELMORA_X87_UNARY(INSN)                                                                  \
  asm volatile("fnstcw %[saved]\n\tfldcw %[cw]\n\tfldt %[a]\n\tfnclex\n\t" INSN                  \
               "\n\tfnstsw %[sw]\n\tfstpt %[r]\n\tfnclex\n\tfldcw %[saved]"                       \
               : [r] "=m"(r), [sw] "=m"(sw), [saved] "=m"(saved)                                 \
               : [a] "m"(x), [cw] "m"(kControl)                                                  \
               : "memory", "st")

inline Outcome RunX87(Operation op, const Case& c) {
  static const std::uint16_t kControl = 0x037F;
  const X87Bytes x = ToBytes(c.A), y = ToBytes(c.B);
  X87Bytes r{};
  std::uint16_t sw = 0, saved = 0;
  Outcome out;
  switch (op) {
    // In this operand order the result goes to st(0), so subtraction gives a - b and division a /
    // b.
    case Operation::Add: VELMORA_X87_BINARY("fadd %%st(1), %%st"); break;
    case Operation::Subtract: VELMORA_X87_BINARY("fsub %%st(1), %%st"); break;
    case Operation::Multiply: VELMORA_X87_BINARY("fmul %%st(1), %%st"); break;
    case Operation::Divide: VELMORA_X87_BINARY("fdiv %%st(1), %%st"); break;
    case Operation::SquareRoot: VELMORA_X87_UNARY("fsqrt"); break;
    case Operation::RoundToInteger: VELMORA_X87_UNARY("frndint"); break;
    case Operation::Compare: {
      VELMORA_X87_BINARY("fcom %%st(1)");
      const bool c0 = sw & 0x0100, c2 = sw & 0x0400, c3 = sw & 0x4000;
      // Unordered sets all three bits, so it must be tested before C3 alone means equal and C0
      // alone means less.
      const ExtendedOrder order = c0 && c2 && c3 ? ExtendedOrder::Unordered
                                  : c3           ? ExtendedOrder::Equal
                                  : c0           ? ExtendedOrder::Less
                                                 : ExtendedOrder::Greater;
      out.Value = {static_cast<std::uint64_t>(order), 0};
      out.Flags = static_cast<FloatFlags>(sw & kAllFloatFlags);
      return out;
    }
    // Here the store is itself the operation, so the status word is read after it: 2.5 stores 2
    // and raises the precision flag. A NaN or a value out of range stores the most negative
    // integer and raises invalid.
    case Operation::ToInt64: {
      std::int64_t v = 0;
      asm volatile("fnstcw %[saved]\n\tfldcw %[cw]\n\tfldt %[a]\n\tfnclex\n\tfistpll %[v]\n\tfnstsw %[sw]\n\t"
                   "fnclex\n\tfldcw %[saved]"
                   : [v] "=m"(v), [sw] "=m"(sw), [saved] "=m"(saved)
                   : [a] "m"(x), [cw] "m"(kControl)
                   : "memory", "st");
      out.Value = {static_cast<std::uint64_t>(v), 0};
      out.Flags = static_cast<FloatFlags>(sw & kAllFloatFlags);
      return out;
    }
    case Operation::FromInt64: {
      // The operand is the significand's 64 bits read as signed, so all ones means -1; the sign
      // and exponent field is ignored.
      const std::int64_t v = static_cast<std::int64_t>(c.A.Significand);
      asm volatile("fnstcw %[saved]\n\tfldcw %[cw]\n\tfnclex\n\tfildll %[v]\n\tfnstsw %[sw]\n\tfstpt %[r]\n\t"
                   "fnclex\n\tfldcw %[saved]"
                   : [r] "=m"(r), [sw] "=m"(sw), [saved] "=m"(saved)
                   : [v] "m"(v), [cw] "m"(kControl)
                   : "memory", "st");
      break;
    }
  }
  out.Value = FromBytes(r);
  // The status word also holds condition codes and the stack top, which must not reach the flag
  // comparison.
  out.Flags = static_cast<FloatFlags>(sw & kAllFloatFlags);
  return out;
}

#undef VELMORA_X87_BINARY
#undef VELMORA_X87_UNARY

}  // namespace velmora::testing

#endif
