#include "numeric/errors.h"

namespace velmora {

const char* LoadString(StringId id) {
  switch (id) {
    case StringId::InvalidFloatValue:
      return "'%s' is not a valid floating point value";
    case StringId::InvalidOp:
      return "Invalid floating point operation";
    case StringId::ZeroDivide:
      return "Floating point division by zero";
    case StringId::Overflow:
      return "Floating point overflow";
    case StringId::Underflow:
      return "Floating point underflow";
  }
  return "";
}

}  // namespace velmora
