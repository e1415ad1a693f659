// The floating-point environment in which the solve command computes, and its faults.
//
// The arithmetic is the program's own (extended_arithmetic.h): every operation rounds to a
// 64-bit significand, to nearest, ties to even, and hands the flags it raises to its
// caller. It keeps no state between operations and uses none of the processor's
// floating-point state, so no setting another part of the process makes (precision,
// rounding, exception masks, pending flags) changes a result or a fault.
//
// What the environment settles is which flags are faults: an invalid operation, a
// division by zero and an overflow end the calculation through FloatFaultHandler, which
// raises EInvalidOp, EZeroDivide or EOverflow. Underflow, denormal operands and inexact
// results are not faults. The text conversions take no faults at all: their flags stay
// inside them.
#pragma once

#include <cstdint>

#include "numeric/extended.h"
#include "numeric/extended_arithmetic.h"

namespace velmora {

// The flags that are faults in the environment.
constexpr FloatFlags kFaultFlags = kFlagInvalid | kFlagZeroDivide | kFlagOverflow;

// Fault codes, as FloatFaultHandler takes them.
constexpr std::uint8_t kFaultInvalid = 0x81;
constexpr std::uint8_t kFaultZeroDivide = 0x83;
constexpr std::uint8_t kFaultOverflow = 0x84;
constexpr std::uint8_t kFaultUnderflow = 0x85;

// The set-up step of the environment, the first thing the program does. The environment
// is fixed in the program (the faults above, handled by FloatFaultHandler) and holds no
// hardware state, so the step has nothing to set: a calculation run before it, or by a
// caller of the library that never runs it, computes and faults exactly the same.
void InitFloatEnvironment();

// Raises the error of a fault code: EZeroDivide, EOverflow, EUnderflow, and EInvalidOp for
// an invalid operation and every code not listed. Never returns.
[[noreturn]] void FloatFaultHandler(std::uint8_t faultCode);
// The message of that error.
const char* FloatFaultMessage(std::uint8_t faultCode);

// The fault code of the fault among flags that has priority (invalid operation, then
// division by zero, then overflow, as in the x87 unit), or 0 for none.
constexpr std::uint8_t FaultCodeOf(FloatFlags flags) {
  if (flags & kFlagInvalid) return kFaultInvalid;
  if (flags & kFlagZeroDivide) return kFaultZeroDivide;
  if (flags & kFlagOverflow) return kFaultOverflow;
  return 0;
}

// Hands the fault among flags, if any, to FloatFaultHandler.
void RaiseFaultFromFlags(FloatFlags flags);

namespace detail {
// The flags of one operation, tested as it returns.
inline Extended Checked(Extended result, FloatFlags flags) {
  if ((flags & kFaultFlags) != 0) [[unlikely]]
    RaiseFaultFromFlags(flags);
  return result;
}
}  // namespace detail

// Arithmetic of the solve command: each gives the IEEE extended result of the exact
// operation rounded to nearest, or ends the calculation with the fault it caused.
inline Extended AddExtended(Extended a, Extended b) {
  FloatFlags flags = 0;
  const Extended r = ext::Add(a, b, flags);
  return detail::Checked(r, flags);
}
inline Extended SubtractExtended(Extended a, Extended b) {
  FloatFlags flags = 0;
  const Extended r = ext::Subtract(a, b, flags);
  return detail::Checked(r, flags);
}
inline Extended MultiplyExtended(Extended a, Extended b) {
  FloatFlags flags = 0;
  const Extended r = ext::Multiply(a, b, flags);
  return detail::Checked(r, flags);
}
inline Extended SquareRootExtended(Extended a) {
  FloatFlags flags = 0;
  const Extended r = ext::SquareRoot(a, flags);
  return detail::Checked(r, flags);
}
// The correctly rounded quotient; the one division of the solve command.
inline Extended DivideExtended(Extended dividend, Extended divisor) {
  FloatFlags flags = 0;
  const Extended r = ext::Divide(dividend, divisor, flags);
  return detail::Checked(r, flags);
}

}  // namespace velmora
