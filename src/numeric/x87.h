// Raw x87 operations for the numeric code: one instruction each, inside an asm statement.
//
// g++ ignores FENV_ACCESS and will move or drop plain long double arithmetic around a
// status test or a control-word change. Every asm here is volatile and takes its operands
// on the register stack, so these operations keep their place relative to each other and
// to the control-word and status-word accesses below, at every optimisation level.
#pragma once

#include <cstdint>

#include "numeric/extended.h"

namespace velmora::x87 {

constexpr std::uint16_t kInvalidFlag = 0x0001;
constexpr std::uint16_t kZeroDivideFlag = 0x0004;
constexpr std::uint16_t kOverflowFlag = 0x0008;
constexpr std::uint16_t kStackFaultFlag = 0x0040;
constexpr std::uint16_t kExceptionFlags = 0x003F;

// Settings of both text conversions: all exceptions masked, 64-bit precision, round to
// nearest, affine infinity.
constexpr std::uint16_t kConversionControlWord = 0x133F;

inline std::uint16_t StoreControlWord() {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
inline std::uint16_t StoreStatusWord() {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=a"(sw));
  return sw;
}
inline void LoadControlWord(std::uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw) : "memory"); }
inline void ClearExceptions() { asm volatile("fnclex" : : : "memory"); }

inline Extended Add(Extended a, Extended b) {
  asm volatile("fadd %%st(1), %%st" : "+t"(a) : "u"(b));
  return a;
}
inline Extended Subtract(Extended a, Extended b) {
  asm volatile("fsub %%st(1), %%st" : "+t"(a) : "u"(b));
  return a;
}
inline Extended Multiply(Extended a, Extended b) {
  asm volatile("fmul %%st(1), %%st" : "+t"(a) : "u"(b));
  return a;
}
inline Extended Divide(Extended a, Extended b) {
  asm volatile("fdiv %%st(1), %%st" : "+t"(a) : "u"(b));
  return a;
}
inline Extended SquareRoot(Extended a) {
  asm volatile("fsqrt" : "+t"(a));
  return a;
}
// Rounds to an integer in the current rounding mode.
inline Extended RoundToInteger(Extended a) {
  asm volatile("frndint" : "+t"(a));
  return a;
}

// The same operations, each with the status word read right after it.
inline Extended AddStatus(Extended a, Extended b, std::uint16_t& sw) {
  asm volatile("fadd %%st(1), %%st\n\tfnstsw %%ax" : "+t"(a), "=a"(sw) : "u"(b));
  return a;
}
inline Extended SubtractStatus(Extended a, Extended b, std::uint16_t& sw) {
  asm volatile("fsub %%st(1), %%st\n\tfnstsw %%ax" : "+t"(a), "=a"(sw) : "u"(b));
  return a;
}
inline Extended MultiplyStatus(Extended a, Extended b, std::uint16_t& sw) {
  asm volatile("fmul %%st(1), %%st\n\tfnstsw %%ax" : "+t"(a), "=a"(sw) : "u"(b));
  return a;
}
inline Extended DivideStatus(Extended a, Extended b, std::uint16_t& sw) {
  asm volatile("fdiv %%st(1), %%st\n\tfnstsw %%ax" : "+t"(a), "=a"(sw) : "u"(b));
  return a;
}
inline Extended SquareRootStatus(Extended a, std::uint16_t& sw) {
  asm volatile("fsqrt\n\tfnstsw %%ax" : "+t"(a), "=a"(sw));
  return a;
}

// Puts the exception flags of a saved status word back. There is no instruction that
// loads the status word alone, so the environment is stored, patched and reloaded.
void RestoreExceptionFlags(std::uint16_t savedStatus);

// The settings of a text conversion, for the lifetime of the object: saves the caller's
// control word and exception flags, clears the flags, loads the conversion settings; on
// destruction puts both back exactly as they were.
//
// A control-word load that changes the word stalls the unit (about 60 ns on the machines
// measured), and so does clearing the flags, so neither is done when it would change
// nothing: a caller already in 64-bit precision, round to nearest, all exceptions masked
// (the program's environment) differs from the conversion settings only in the infinity
// control bit, which no unit since the 80387 looks at.
class ConversionSettings {
 public:
  ConversionSettings() : savedControl_(StoreControlWord()), savedStatus_(StoreStatusWord()) {
    if (savedStatus_ & kExceptionFlags) ClearExceptions();
    loadsControl_ = (savedControl_ & kEffectiveControlBits) != (kConversionControlWord & kEffectiveControlBits);
    if (loadsControl_) LoadControlWord(kConversionControlWord);
  }
  ~ConversionSettings() {
    const std::uint16_t now = StoreStatusWord();
    if ((now ^ savedStatus_) & kExceptionFlags) {
      if ((savedStatus_ & kExceptionFlags) == 0) {
        ClearExceptions();
      } else {
        RestoreExceptionFlags(savedStatus_);
      }
    }
    if (loadsControl_) LoadControlWord(savedControl_);
  }
  ConversionSettings(const ConversionSettings&) = delete;
  ConversionSettings& operator=(const ConversionSettings&) = delete;

 private:
  // Exception masks, precision control, rounding control.
  static constexpr std::uint16_t kEffectiveControlBits = 0x0F3F;
  std::uint16_t savedControl_;
  std::uint16_t savedStatus_;
  bool loadsControl_;
};

}  // namespace velmora::x87
