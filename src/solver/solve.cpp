#include "solver/solve.h"

#include "numeric/numeric.h"
#include "numeric/utf8.h"

namespace velmora {

namespace {

// A field text is read as its first 255 characters.
constexpr std::size_t kFieldTextLimit = 255;

// The constants of the formula, held as single-precision values and widened when used.
constexpr float kZero = 0.0f;
constexpr float kFour = 4.0f;
constexpr float kTwo = 2.0f;


// The sum of a root has cancelled when 24 or more of its leading bits are lost, so that
// fewer than the 40 bits a six-byte real keeps are sound. Scaling by a power of two is
// exact, so the comparison is too.
bool HasCancelled(Extended sum, Extended n) {
  const Extended magnitude = sum < 0 ? -sum : sum;
  const Extended reference = n < 0 ? -n : n;
  return magnitude * 0x1p24L < reference;
}

}  // namespace

void Solve(SolverState& state, std::string_view a, std::string_view b, std::string_view c) {
  state.AText = utf8::FirstCharacters(a, kFieldTextLimit);
  state.BText = utf8::FirstCharacters(b, kFieldTextLimit);
  state.CText = utf8::FirstCharacters(c, kFieldTextLimit);

  state.A = ExtendedToSixByte(TextToNumber(state.AText));
  state.B = ExtendedToSixByte(TextToNumber(state.BText));
  state.C = ExtendedToSixByte(TextToNumber(state.CText));

  // Only a fault of this command may end it, never a flag left by earlier work.
  ClearFloatFlags();
  const Extended A = SixByteToExtended(state.A);
  const Extended B = SixByteToExtended(state.B);
  const Extended C = SixByteToExtended(state.C);

  // X1 with +√d. X2 repeats the same operations on the same stored values, so its n, r and
  // v are bit for bit those of X1 and are taken from there.
  const Extended n = SubtractExtended(kZero, B);
  const Extended s = MultiplyExtended(B, B);
  const Extended q = MultiplyExtended(MultiplyExtended(A, kFour), C);
  const Extended d = SubtractExtended(s, q);
  const Extended r = SquareRootExtended(d);
  const Extended u1 = AddExtended(r, n);
  const Extended v = MultiplyExtended(A, kTwo);
  const Extended x1 = DivideExtended(u1, v);
  state.X1 = ExtendedToSixByte(x1);

  const Extended u2 = SubtractExtended(n, r);
  const Extended x2 = DivideExtended(u2, v);
  state.X2 = ExtendedToSixByte(x2);

  // A root whose sum cancelled is taken from the product of the roots, C / A, instead:
  // the formula alone would show 0 for 1, 2^40, 1, which is no root at all.
  if (x2 != 0 && HasCancelled(u1, n)) {
    state.X1 = ExtendedToSixByte(DivideExtended(C, MultiplyExtended(A, x2)));
  } else if (x1 != 0 && HasCancelled(u2, n)) {
    state.X2 = ExtendedToSixByte(DivideExtended(C, MultiplyExtended(A, x1)));
  }

  state.X1Text = NumberToText(SixByteToExtended(state.X1));
  state.X2Text = NumberToText(SixByteToExtended(state.X2));
}

}  // namespace velmora
