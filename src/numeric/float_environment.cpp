#include "numeric/float_environment.h"

#include "numeric/errors.h"

namespace velmora {

namespace {

std::uint8_t FaultCodeOf(FloatFlags flags) {
  if (flags & kFlagInvalid) return kFaultInvalid;
  if (flags & kFlagZeroDivide) return kFaultZeroDivide;
  return kFaultOverflow;
}

}  // namespace

void InitFloatEnvironment() {}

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

}  // namespace velmora
