#include "solver/solve.h"

#include "numeric/numeric.h"

namespace velmora {

namespace {

// The constants of the formula, held as single-precision values and widened when used.
constexpr Extended kZero = SingleToExtended(0.0f);
constexpr Extended kFour = SingleToExtended(4.0f);
constexpr Extended kTwo = SingleToExtended(2.0f);

constexpr bool IsZero(Extended v) { return (v.SignExponent & kExtendedExponentMask) == 0 && v.Significand == 0; }

// 0 − b for a value read from a six-byte real, a normal value or +0: exact and without
// flags, so it is b with its sign turned, and +0 for +0; on the fields, since the
// subtraction takes its slow path for every zero operand.
Extended ZeroMinus(Extended b) {
  if (IsZero(b)) return kZero;
  ExtendedFields f = SplitExtended(b);
  f.Negative = !f.Negative;
  return JoinExtended(f);
}

// a · p for a value read from a six-byte real (a normal value or +0) and p a power of two of
// the formula: exact and without flags, since the exponent stays far inside the range, so
// it is a with p's exponent added, and +0 for +0; on the fields, which spares the call of
// the multiplication.
Extended TimesPowerOfTwo(Extended a, Extended p) {
  if (IsZero(a)) return a;
  ExtendedFields f = SplitExtended(a);
  f.BiasedExponent = static_cast<std::uint16_t>(f.BiasedExponent + SplitExtended(p).BiasedExponent - kExtendedBias);
  return JoinExtended(f);
}

// The sum of a root has cancelled when 24 or more of its leading bits are lost, so that
// fewer than the 40 bits a six-byte real keeps are sound: |sum| · 2^24 < |n|. Compared on
// the fields, exactly; every value of the formula from six-byte operands is a normal
// extended value or zero.
constexpr int kCancelledBits = 24;  // the 64 bits of the sum less the 40 of a six-byte real

bool HasCancelled(Extended sum, Extended n) {
  const ExtendedFields s = SplitExtended(sum), reference = SplitExtended(n);
  if (IsZero(sum)) return !IsZero(n);
  if (s.BiasedExponent + kCancelledBits != reference.BiasedExponent)
    return s.BiasedExponent + kCancelledBits < reference.BiasedExponent;
  return s.Significand < reference.Significand;
}

// The formula's operations with the first fault kept instead of raised. Once a fault is
// kept nothing more is stored, so the run ends where the checked operations would have
// raised.
class CheckedArithmetic {
 public:
  Extended Add(Extended a, Extended b) {
    FloatFlags flags = 0;
    const Extended result = ext::Add(a, b, flags);
    return Checked(result, flags);
  }
  Extended Subtract(Extended a, Extended b) {
    FloatFlags flags = 0;
    const Extended result = ext::Subtract(a, b, flags);
    return Checked(result, flags);
  }
  Extended Multiply(Extended a, Extended b) {
    FloatFlags flags = 0;
    const Extended result = ext::Multiply(a, b, flags);
    return Checked(result, flags);
  }
  Extended SquareRoot(Extended a) {
    FloatFlags flags = 0;
    const Extended result = ext::SquareRoot(a, flags);
    return Checked(result, flags);
  }
  Extended Divide(Extended a, Extended b) {
    FloatFlags flags = 0;
    const Extended result = ext::Divide(a, b, flags);
    return Checked(result, flags);
  }

  bool Faulted() const { return fault_ != SolveFault::None; }
  SolveFault Fault() const { return fault_; }
  // A root stored as a six-byte real, or the overflow that stops the run.
  void Store(Extended root, SixByteReal& out) {
    if (!Faulted() && !ExtendedToSixByteInRange(root, out)) fault_ = SolveFault::Overflow;
  }

 private:
  Extended Checked(Extended result, FloatFlags flags) {
    if ((flags & kFaultFlags) != 0) [[unlikely]] KeepFault(flags);
    return result;
  }
  [[gnu::noinline]] void KeepFault(FloatFlags flags) {
    if (Faulted()) return;
    switch (FaultCodeOf(flags)) {
      case kFaultInvalid:
        fault_ = SolveFault::InvalidOp;
        break;
      case kFaultZeroDivide:
        fault_ = SolveFault::ZeroDivide;
        break;
      default:
        fault_ = SolveFault::Overflow;
    }
  }
  SolveFault fault_ = SolveFault::None;
};

// A coefficient read and stored, or the fault that stops the run.
SolveFault ReadCoefficient(std::string_view text, NumberOptions options, SixByteReal& out, SolveFault notANumber) {
  switch (ReadSixByte(text, options, out)) {
    case TextReading::Read:
      return SolveFault::None;
    case TextReading::NotANumber:
      return notANumber;
    case TextReading::Overflow:
      break;
  }
  return SolveFault::Overflow;
}

[[noreturn, gnu::noinline]] void RaiseSolveFault(const SolverState& state, SolveFault fault) {
  switch (fault) {
    case SolveFault::ANotANumber:
      throw EConvertError::NotANumber(state.AText);
    case SolveFault::BNotANumber:
      throw EConvertError::NotANumber(state.BText);
    case SolveFault::CNotANumber:
      throw EConvertError::NotANumber(state.CText);
    case SolveFault::ZeroDivide:
      FloatFaultHandler(kFaultZeroDivide);
    case SolveFault::Overflow:
      FloatFaultHandler(kFaultOverflow);
    case SolveFault::InvalidOp:
    case SolveFault::None:
      break;
  }
  FloatFaultHandler(kFaultInvalid);
}

}  // namespace

SolveFault SolveReportingFault(SolverState& state, std::string_view a, std::string_view b, std::string_view c,
                               NumberOptions options) {
  AssignShortText(state.AText, a);
  AssignShortText(state.BText, b);
  AssignShortText(state.CText, c);

  if (const SolveFault f = ReadCoefficient(state.AText, options, state.A, SolveFault::ANotANumber); f != SolveFault::None)
    return f;
  if (const SolveFault f = ReadCoefficient(state.BText, options, state.B, SolveFault::BNotANumber); f != SolveFault::None)
    return f;
  if (const SolveFault f = ReadCoefficient(state.CText, options, state.C, SolveFault::CNotANumber); f != SolveFault::None)
    return f;

  const Extended A = SixByteToExtended(state.A);
  const Extended B = SixByteToExtended(state.B);
  const Extended C = SixByteToExtended(state.C);

  // X1 with +√d. X2 repeats the same operations on the same stored values, so its n, r and
  // v are bit for bit those of X1 and are taken from there. The first fault ends the
  // command, and nothing after it is stored.
  CheckedArithmetic op;
  const Extended n = ZeroMinus(B);
  const Extended s = op.Multiply(B, B);
  const Extended q = op.Multiply(TimesPowerOfTwo(A, kFour), C);
  const Extended r = op.SquareRoot(op.Subtract(s, q));
  const Extended u1 = op.Add(r, n);
  const Extended v = TimesPowerOfTwo(A, kTwo);
  const Extended x1 = op.Divide(u1, v);
  op.Store(x1, state.X1);

  const Extended u2 = op.Subtract(n, r);
  const Extended x2 = op.Divide(u2, v);
  op.Store(x2, state.X2);
  if (op.Faulted()) return op.Fault();

  // A root whose sum cancelled is taken from the product of the roots, C / A, instead:
  // the formula alone would show 0 for 1, 2^40, 1, which is no root at all.
  if (!IsZero(x2) && HasCancelled(u1, n)) {
    op.Store(op.Divide(C, op.Multiply(A, x2)), state.X1);
  } else if (!IsZero(x1) && HasCancelled(u2, n)) {
    op.Store(op.Divide(C, op.Multiply(A, x1)), state.X2);
  }
  if (op.Faulted()) return op.Fault();

  SixByteToText(state.X1, state.X1Text, options);
  SixByteToText(state.X2, state.X2Text, options);
  return SolveFault::None;
}

void Solve(SolverState& state, std::string_view a, std::string_view b, std::string_view c, NumberOptions options) {
  const SolveFault fault = SolveReportingFault(state, a, b, c, options);
  if (fault != SolveFault::None) [[unlikely]] RaiseSolveFault(state, fault);
}

std::string SolveFaultMessage(const SolverState& state, SolveFault fault) {
  switch (fault) {
    case SolveFault::None:
      return {};
    case SolveFault::ANotANumber:
      return EConvertError::NotANumber(state.AText).Message();
    case SolveFault::BNotANumber:
      return EConvertError::NotANumber(state.BText).Message();
    case SolveFault::CNotANumber:
      return EConvertError::NotANumber(state.CText).Message();
    case SolveFault::ZeroDivide:
      return FloatFaultMessage(kFaultZeroDivide);
    case SolveFault::Overflow:
      return FloatFaultMessage(kFaultOverflow);
    case SolveFault::InvalidOp:
      break;
  }
  return FloatFaultMessage(kFaultInvalid);
}

}  // namespace velmora
