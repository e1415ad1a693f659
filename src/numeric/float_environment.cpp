/*
 * Turns exception flags into a thrown error. RaiseFaultFromFlags reduces them to one fault code by
 * priority, and FloatFaultHandler throws the class matching that code with the text from
 * FloatFaultMessage.
 */
#include "numeric/float_environment.h"

#include "numeric/errors.h"

namespace velmora {

void InitFloatEnvironment() {}

const char* FloatFaultMessage(std::uint8_t faultCode) {
  switch (faultCode) {
    case kFaultZeroDivide:
      return LoadString(StringId::ZeroDivide);
    case kFaultOverflow:
      return LoadString(StringId::Overflow);
    case kFaultUnderflow:
      return LoadString(StringId::Underflow);
    default:
      return LoadString(StringId::InvalidOp);
  }
}

void FloatFaultHandler(std::uint8_t faultCode) {
  const char* message = FloatFaultMessage(faultCode);
  switch (faultCode) {
    case kFaultZeroDivide:
      throw EZeroDivide(message);
    case kFaultOverflow:
      throw EOverflow(message);
    case kFaultUnderflow:
      throw EUnderflow(message);
    default:
      throw EInvalidOp(message);
  }
}

void RaiseFaultFromFlags(FloatFlags flags) {
  // Without this test, underflow or precision alone would yield code 0, which the handler throws
  // as EInvalidOp.
  if ((flags & kFaultFlags) != 0) FloatFaultHandler(FaultCodeOf(flags));
}

}  // namespace velmora
