// The floating-point state of the processor as another part of a process could leave it:
// the x87 control word and exception flags and SSE's MXCSR. Velmora's arithmetic uses none
// of it; the tests that set it prove so. x86 only.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#define VELMORA_TEST_CALLER_FLOAT_STATE 1

#include <cstdint>
#include <cstring>

namespace velmora::testing {

// The control-word bits that are settings (bit 6 is reserved and reads back as 1; bits 13
// to 15 are unused) and the six exception flags of the status word.
constexpr std::uint16_t kX87ControlMask = 0x1F3F;
constexpr std::uint16_t kX87FlagMask = 0x003F;
constexpr std::uint32_t kDefaultMxcsr = 0x1F80;

inline std::uint16_t X87Control() {
  std::uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return static_cast<std::uint16_t>(cw & kX87ControlMask);
}
inline std::uint16_t X87Flags() {
  std::uint16_t sw;
  asm volatile("fnstsw %0" : "=m"(sw));
  return static_cast<std::uint16_t>(sw & kX87FlagMask);
}
inline std::uint32_t Mxcsr() {
  std::uint32_t m;
  asm volatile("stmxcsr %0" : "=m"(m));
  return m;
}

// Loads an x87 control word with the given exception flags raised, and MXCSR. Only flags
// whose exception is masked are raised, so nothing is pending to trap.
inline void LoadCallerState(std::uint16_t control, std::uint16_t flags, std::uint32_t mxcsr = kDefaultMxcsr) {
  asm volatile("fninit" : : : "memory");
  asm volatile("fldcw %0" : : "m"(control) : "memory");
  flags = static_cast<std::uint16_t>(flags & control & kX87FlagMask);
  if (flags != 0) {
    unsigned char env[28];  // protected-mode environment: control word at 0, status word at 4
    asm volatile("fnstenv %0" : "=m"(env));
    std::uint16_t status;
    std::memcpy(&status, env + 4, 2);
    status = static_cast<std::uint16_t>((status & ~0x80FF) | flags);
    std::memcpy(env + 4, &status, 2);
    asm volatile("fldenv %0" : : "m"(env) : "memory");
  }
  asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

// The state a process starts with.
inline void ResetCallerState() { LoadCallerState(0x037F, 0, kDefaultMxcsr); }

}  // namespace velmora::testing

#endif
