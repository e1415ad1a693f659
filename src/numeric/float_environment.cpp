#include "numeric/float_environment.h"

#include <atomic>

#include "numeric/errors.h"

namespace velmora {

namespace {

std::atomic<bool> established{false};

std::uint8_t FaultCodeOf(FloatFlags flags) {
  if (flags & kFlagInvalid) return kFaultInvalid;
  if (flags & kFlagZeroDivide) return kFaultZeroDivide;
  return kFaultOverflow;
}

// The flags of one operation, tested as it returns.
inline Extended Checked(Extended result, FloatFlags flags) {
  if ((flags & kFaultFlags) != 0) [[unlikely]]
    FloatFaultHandler(FaultCodeOf(flags));
  return result;
}

}  // namespace

void InitFloatEnvironment() { established.store(true, std::memory_order_relaxed); }

bool FloatEnvironmentEstablished() { return established.load(std::memory_order_relaxed); }

void FloatFaultHandler(std::uint8_t faultCode) {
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

void RaiseFaultFromFlags(FloatFlags flags) {
  if ((flags & kFaultFlags) != 0) FloatFaultHandler(FaultCodeOf(flags));
}

Extended AddExtended(Extended a, Extended b) {
  FloatFlags flags = 0;
  const Extended r = ext::Add(a, b, flags);
  return Checked(r, flags);
}

Extended SubtractExtended(Extended a, Extended b) {
  FloatFlags flags = 0;
  const Extended r = ext::Subtract(a, b, flags);
  return Checked(r, flags);
}

Extended MultiplyExtended(Extended a, Extended b) {
  FloatFlags flags = 0;
  const Extended r = ext::Multiply(a, b, flags);
  return Checked(r, flags);
}

Extended SquareRootExtended(Extended a) {
  FloatFlags flags = 0;
  const Extended r = ext::SquareRoot(a, flags);
  return Checked(r, flags);
}

Extended DivideExtended(Extended dividend, Extended divisor) {
  FloatFlags flags = 0;
  const Extended r = ext::Divide(dividend, divisor, flags);
  return Checked(r, flags);
}

}  // namespace velmora
