// TEMPORARY: the operations on the x87 unit itself, so that the code above can move to the
// Extended type while the program's own arithmetic is written. Replaced, not kept.
#include "numeric/extended_arithmetic.h"

#include <cstring>

namespace velmora {
namespace {

// Copies the ten value bytes, significand first and then sign with exponent, so no arithmetic
// conversion touches the encoding; the padding bytes keep what the zero initialisation gave them.
long double ToNative(Extended a) {
  long double r = 0;
  std::memcpy(&r, &a.Significand, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&r) + 8, &a.SignExponent, 2);
  return r;
}
Extended FromNative(long double r) {
  Extended a;
  std::memcpy(&a.Significand, &r, 8);
  std::memcpy(&a.SignExponent, reinterpret_cast<unsigned char*>(&r) + 8, 2);
  return a;
}
// The x87 control word in force during each operation run through Run: exceptions masked, 64-bit
// precision, rounding to nearest with ties to even.
constexpr std::uint16_t kControl = 0x037F;

// Runs one operation under kControl and then puts the caller's control word back. Exception flags
// are cleared first, so those read afterwards belong to this operation; flags the caller had
// pending in the unit are not restored.
template <typename Op>
Extended Run(Op op, FloatFlags& flags) {
  std::uint16_t saved, sw;
  asm volatile("fnstcw %0" : "=m"(saved));
  asm volatile("fnclex\n\tfldcw %0" : : "m"(kControl) : "memory");
  long double r = op();
  // Naming r as an operand on the register stack makes the compiler finish the operation before
  // the status word is read.
  asm volatile("fnstsw %%ax" : "=a"(sw), "+t"(r));
  // The flags must be cleared before the saved word returns: if the caller has an exception
  // unmasked, a flag left set would trap at a later x87 instruction.
  asm volatile("fnclex\n\tfldcw %0" : : "m"(saved) : "memory");
  flags = static_cast<FloatFlags>(flags | (sw & kAllFloatFlags));
  return FromNative(r);
}

}  // namespace

namespace ext {

Extended Add(Extended a, Extended b, FloatFlags& flags) {
  return Run([&] { long double x = ToNative(a), y = ToNative(b);
                   asm volatile("fadd %%st(1), %%st" : "+t"(x) : "u"(y)); return x; }, flags);
}
Extended Subtract(Extended a, Extended b, FloatFlags& flags) {
  // x is on top of the stack and y below it, so this computes x - y; the order matters here and in
  // Divide, unlike in Add and Multiply.
  return Run([&] { long double x = ToNative(a), y = ToNative(b);
                   asm volatile("fsub %%st(1), %%st" : "+t"(x) : "u"(y)); return x; }, flags);
}
Extended Multiply(Extended a, Extended b, FloatFlags& flags) {
  return Run([&] { long double x = ToNative(a), y = ToNative(b);
                   asm volatile("fmul %%st(1), %%st" : "+t"(x) : "u"(y)); return x; }, flags);
}
Extended Divide(Extended a, Extended b, FloatFlags& flags) {
  return Run([&] { long double x = ToNative(a), y = ToNative(b);
                   asm volatile("fdiv %%st(1), %%st" : "+t"(x) : "u"(y)); return x; }, flags);
}
Extended SquareRoot(Extended a, FloatFlags& flags) {
  return Run([&] { long double x = ToNative(a); asm volatile("fsqrt" : "+t"(x)); return x; }, flags);
}
Extended RoundToInteger(Extended a, FloatFlags& flags) {
  return Run([&] { long double x = ToNative(a); asm volatile("frndint" : "+t"(x)); return x; }, flags);
}
ExtendedOrder Compare(Extended a, Extended b, FloatFlags& flags) {
  std::uint16_t sw = 0;
  Run([&] { long double x = ToNative(a), y = ToNative(b);
            // The status is stored in the same asm block as fcom, because later x87 instructions
            // may change the condition bits. Run's result is discarded; only its flags are wanted.
            asm volatile("fcom %%st(1)\n\tfnstsw %%ax" : "=a"(sw), "+t"(x) : "u"(y)); return x; }, flags);
  const bool c0 = sw & 0x0100, c2 = sw & 0x0400, c3 = sw & 0x4000;
  // Unordered sets all three bits, so it must be tested before c3 alone, which means equal.
  // Comparing 1 with 2 sets only c0, giving Less.
  if (c0 && c2 && c3) return ExtendedOrder::Unordered;
  if (c3) return ExtendedOrder::Equal;
  return c0 ? ExtendedOrder::Less : ExtendedOrder::Greater;
}
Extended FromInt64(std::int64_t value) {
  long double x;
  // Every 64-bit integer fits the 64-bit significand, so the load is exact and needs neither Run
  // nor flags.
  asm volatile("fildll %1" : "=t"(x) : "m"(value));
  return FromNative(x);
}
std::int64_t ToInt64(Extended a, FloatFlags& flags) {
  std::int64_t out = 0;
  // fistpll pops its operand, hence the "st" clobber. It rounds by kControl, so 2.5 stores 2; a
  // NaN or an out-of-range value stores the smallest int64 and raises invalid. The 0.0L only
  // satisfies Run.
  Run([&] { long double x = ToNative(a); asm volatile("fistpll %0" : "=m"(out) : "t"(x) : "st"); return 0.0L; }, flags);
  return out;
}

}  // namespace ext
}  // namespace velmora
