#include "numeric/float_environment.h"

#include <cstring>

#include "numeric/errors.h"
#include "numeric/x87.h"

namespace velmora {

namespace {

// Empties the register stack, clears every flag and loads the environment's control word.
// Safe only outside any expression that keeps values on the register stack, which holds at
// a call: the ABI hands the stack over empty.
void ResetUnit() {
  asm volatile("fninit" : : : "memory");
  x87::LoadControlWord(kEnvironmentControlWord);
}

}  // namespace

void InitFloatEnvironment() { ResetUnit(); }

__attribute__((noinline)) void FloatFaultHandler(std::uint8_t faultCode) {
  ResetUnit();
  switch (faultCode) {
    case kFaultZeroDivide:
      throw EZeroDivide(LoadString(StringId::ZeroDivide));
    case kFaultOverflow:
      throw EOverflow(LoadString(StringId::Overflow));
    case kFaultUnderflow:
      throw EUnderflow(LoadString(StringId::Underflow));
    default:
      throw EInvalidOp(LoadString(StringId::InvalidOp));
  }
}

void RaiseFaultFromStatus(std::uint16_t statusWord) {
  if (statusWord & x87::kInvalidFlag) FloatFaultHandler(kFaultInvalid);
  if (statusWord & x87::kZeroDivideFlag) FloatFaultHandler(kFaultZeroDivide);
  if (statusWord & x87::kOverflowFlag) FloatFaultHandler(kFaultOverflow);
}

namespace {
inline void CheckStatus(std::uint16_t sw) {
  if (__builtin_expect((sw & kFaultFlags) != 0, 0)) RaiseFaultFromStatus(sw);
}
}  // namespace

Extended AddExtended(Extended a, Extended b) {
  std::uint16_t sw;
  const Extended r = x87::AddStatus(a, b, sw);
  CheckStatus(sw);
  return r;
}

Extended SubtractExtended(Extended a, Extended b) {
  std::uint16_t sw;
  const Extended r = x87::SubtractStatus(a, b, sw);
  CheckStatus(sw);
  return r;
}

Extended MultiplyExtended(Extended a, Extended b) {
  std::uint16_t sw;
  const Extended r = x87::MultiplyStatus(a, b, sw);
  CheckStatus(sw);
  return r;
}

Extended SquareRootExtended(Extended a) {
  std::uint16_t sw;
  const Extended r = x87::SquareRootStatus(a, sw);
  CheckStatus(sw);
  return r;
}

Extended DivideExtended(Extended dividend, Extended divisor) {
  std::uint16_t sw;
  const Extended r = x87::DivideStatus(dividend, divisor, sw);
  CheckStatus(sw);
  return r;
}

std::uint16_t ReadControlWord() { return x87::StoreControlWord(); }
std::uint16_t ReadStatusWord() { return x87::StoreStatusWord(); }
void LoadControlWord(std::uint16_t controlWord) { x87::LoadControlWord(controlWord); }
void ClearFloatFlags() { x87::ClearExceptions(); }

namespace x87 {

void RestoreExceptionFlags(std::uint16_t savedStatus) {
  // The 28-byte protected-mode environment: control word at 0, status word at 4.
  unsigned char env[28];
  asm volatile("fnstenv %0" : "=m"(env));
  std::uint16_t control, status;
  std::memcpy(&control, env, 2);
  std::memcpy(&status, env + 4, 2);
  const std::uint16_t flags = savedStatus & (kExceptionFlags | kStackFaultFlag);
  status = static_cast<std::uint16_t>((status & ~0x80FF) | flags);
  // The summary bits stay clear unless a restored flag is unmasked, as the unit keeps them.
  if (flags & ~control & kExceptionFlags) status |= 0x8080;
  std::memcpy(env + 4, &status, 2);
  asm volatile("fldenv %0" : : "m"(env) : "memory");
}

}  // namespace x87

}  // namespace velmora
