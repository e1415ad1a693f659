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

}  // namespace

void Solve(SolverState& state, std::string_view a, std::string_view b, std::string_view c, NumberOptions options) {
  AssignShortText(state.AText, a);
  AssignShortText(state.BText, b);
  AssignShortText(state.CText, c);

  state.A = TextToSixByte(state.AText, options);
  state.B = TextToSixByte(state.BText, options);
  state.C = TextToSixByte(state.CText, options);

  const Extended A = SixByteToExtended(state.A);
  const Extended B = SixByteToExtended(state.B);
  const Extended C = SixByteToExtended(state.C);

  // X1 with +√d. X2 repeats the same operations on the same stored values, so its n, r and
  // v are bit for bit those of X1 and are taken from there. Each operation's flags are
  // tested as it returns, so the first fault ends the command and nothing after it is stored.
  const Extended n = ZeroMinus(B);
  const Extended s = MultiplyExtended(B, B);
  const Extended q = MultiplyExtended(MultiplyExtended(A, kFour), C);
  const Extended r = SquareRootExtended(SubtractExtended(s, q));
  const Extended u1 = AddExtended(r, n);
  const Extended v = MultiplyExtended(A, kTwo);
  const Extended x1 = DivideExtended(u1, v);
  state.X1 = ExtendedToSixByte(x1);

  const Extended u2 = SubtractExtended(n, r);
  const Extended x2 = DivideExtended(u2, v);
  state.X2 = ExtendedToSixByte(x2);

  // A root whose sum cancelled is taken from the product of the roots, C / A, instead:
  // the formula alone would show 0 for 1, 2^40, 1, which is no root at all.
  if (!IsZero(x2) && HasCancelled(u1, n)) {
    state.X1 = ExtendedToSixByte(DivideExtended(C, MultiplyExtended(A, x2)));
  } else if (!IsZero(x1) && HasCancelled(u2, n)) {
    state.X2 = ExtendedToSixByte(DivideExtended(C, MultiplyExtended(A, x1)));
  }

  SixByteToText(state.X1, state.X1Text, options);
  SixByteToText(state.X2, state.X2Text, options);
}

}  // namespace velmora
