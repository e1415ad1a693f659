#include "solver/solve.h"

#include "numeric/numeric.h"
#include "numeric/utf8.h"
#include "numeric/x87.h"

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

  // Straight from the scanned bit fields to the six bytes: the same value as through an
  // extended, without storing it to memory and reading it back.
  state.A = detail::FieldsToSixByte(detail::TextToFields(state.AText));
  state.B = detail::FieldsToSixByte(detail::TextToFields(state.BText));
  state.C = detail::FieldsToSixByte(detail::TextToFields(state.CText));

  // Only a fault of this command may end it, never a flag left pending by other code.
  // (Clearing flags stalls the unit, so it is done only when there is one to clear.)
  if (ReadStatusWord() & kFaultFlags) ClearFloatFlags();
  const Extended A = SixByteToExtended(state.A);
  const Extended B = SixByteToExtended(state.B);
  const Extended C = SixByteToExtended(state.C);

  // X1 with +√d. X2 repeats the same operations on the same stored values, so its n, r and
  // v are bit for bit those of X1 and are taken from there.
  //
  // The status is tested once before each store rather than after every operation: the
  // flags are sticky, nothing is stored in between, and with finite six-byte operands the
  // only faults are the square root of a negative d and the division, whose NaN from an
  // earlier fault raises nothing further. So the test names the first fault, as one after
  // each operation would, and nothing computed after it is stored.
  const Extended n = x87::Subtract(kZero, B);
  const Extended s = x87::Multiply(B, B);
  const Extended q = x87::Multiply(x87::Multiply(A, kFour), C);
  const Extended r = x87::SquareRoot(x87::Subtract(s, q));
  const Extended u1 = x87::Add(r, n);
  const Extended v = x87::Multiply(A, kTwo);
  const Extended x1 = x87::Divide(u1, v);
  RaiseFaultFromStatus(x87::StoreStatusWord());
  state.X1 = ExtendedToSixByte(x1);

  const Extended u2 = x87::Subtract(n, r);
  const Extended x2 = x87::Divide(u2, v);
  RaiseFaultFromStatus(x87::StoreStatusWord());
  state.X2 = ExtendedToSixByte(x2);

  // A root whose sum cancelled is taken from the product of the roots, C / A, instead:
  // the formula alone would show 0 for 1, 2^40, 1, which is no root at all.
  if (x2 != 0 && HasCancelled(u1, n)) {
    state.X1 = ExtendedToSixByte(DivideExtended(C, MultiplyExtended(A, x2)));
  } else if (x1 != 0 && HasCancelled(u2, n)) {
    state.X2 = ExtendedToSixByte(DivideExtended(C, MultiplyExtended(A, x1)));
  }

  // Written into the texts' own storage, which a run of solves keeps reusing.
  char text[detail::kMaxNumberText];
  state.X1Text.assign(text, detail::WriteNumberText(detail::SixByteToFields(state.X1), text));
  state.X2Text.assign(text, detail::WriteNumberText(detail::SixByteToFields(state.X2), text));
}

}  // namespace velmora
