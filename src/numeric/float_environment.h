// The floating-point environment in which the solve command computes, and its faults.
//
// The x87 unit runs with every exception masked in hardware, 64-bit precision and
// rounding to nearest, ties to even. Faults are found by testing the status word after
// each operation: an invalid operation, a division by zero or an overflow ends the
// calculation through FloatFaultHandler, which resets the unit to this same environment
// and raises EInvalidOp, EZeroDivide or EOverflow. Underflow, denormal operands and
// inexact results are not faults.
//
// Every operation here is one x87 instruction inside an asm statement together with the
// status test, so the compiler can neither move the arithmetic past the test nor drop it.
#pragma once

#include <cstdint>

#include "numeric/extended.h"

namespace velmora {

// The control word of the environment: all exceptions masked, 64-bit precision, round to
// nearest. (Bit 6 is reserved and reads back as 1.)
constexpr std::uint16_t kEnvironmentControlWord = 0x037F;

// Fault codes the status test hands to FloatFaultHandler.
constexpr std::uint8_t kFaultInvalid = 0x81;
constexpr std::uint8_t kFaultZeroDivide = 0x83;
constexpr std::uint8_t kFaultOverflow = 0x84;
constexpr std::uint8_t kFaultUnderflow = 0x85;

// Establishes the environment; the first thing the program does.
void InitFloatEnvironment();

// Resets the unit to the environment and raises the error of the fault. Never returns.
[[noreturn]] void FloatFaultHandler(std::uint8_t faultCode);

// The status flags that are faults: invalid operation, division by zero, overflow.
constexpr std::uint16_t kFaultFlags = 0x0001 | 0x0004 | 0x0008;

// Raises the fault whose flag is set in the status word, if any. Invalid operation has
// priority, as in the unit itself.
void RaiseFaultFromStatus(std::uint16_t statusWord);

// Arithmetic of the solve command: each gives the IEEE extended result of the exact
// operation rounded to nearest, or ends the calculation with the fault it caused.
Extended AddExtended(Extended a, Extended b);
Extended SubtractExtended(Extended a, Extended b);
Extended MultiplyExtended(Extended a, Extended b);
Extended SquareRootExtended(Extended a);
// The correctly rounded quotient; the one division of the solve command.
Extended DivideExtended(Extended dividend, Extended divisor);

// Access to the unit for callers that keep or check its state.
std::uint16_t ReadControlWord();
std::uint16_t ReadStatusWord();
void LoadControlWord(std::uint16_t controlWord);
void ClearFloatFlags();

}  // namespace velmora
