// Extended arithmetic: each operation gives the x87 unit's result and exception flags bit
// for bit, at 64-bit precision with rounding to nearest, ties to even, for every operand:
// zeros, normals, denormals, infinities, the default NaN and NaN operands.
//
// Flags are sticky, as in the unit's status word: an operation ORs the flags it raises into
// the caller's FloatFlags and never clears any, so a run of operations is tested once.
#pragma once

#include <cstdint>

#include "numeric/extended.h"
#include "numeric/extended_flags.h"

namespace velmora {

namespace ext {

Extended Add(Extended a, Extended b, FloatFlags& flags);       // fadd
Extended Subtract(Extended a, Extended b, FloatFlags& flags);  // fsub: a - b
Extended Multiply(Extended a, Extended b, FloatFlags& flags);  // fmul
Extended Divide(Extended a, Extended b, FloatFlags& flags);    // fdiv: a / b
Extended SquareRoot(Extended a, FloatFlags& flags);            // fsqrt
// fchs: flips the sign bit, raises nothing.
constexpr Extended Negate(Extended a) {
  return {a.Significand, static_cast<std::uint16_t>(a.SignExponent ^ kExtendedSignBit)};
}
// fcom: a NaN operand gives Unordered and the invalid flag; a denormal operand the
// denormal flag. +0 and -0 are Equal.
ExtendedOrder Compare(Extended a, Extended b, FloatFlags& flags);
// fild: exact for every 64-bit integer.
Extended FromInt64(std::int64_t value);
// Exact for every unsigned 64-bit integer, 2^63 and up included (which fild cannot load).
Extended FromUint64(std::uint64_t value);
// frndint: to the nearest integer, ties to even.
Extended RoundToInteger(Extended a, FloatFlags& flags);
// fistp (64-bit): to the nearest integer, ties to even; out of range or NaN gives the
// integer indefinite, INT64_MIN, and the invalid flag.
std::int64_t ToInt64(Extended a, FloatFlags& flags);

}  // namespace ext

}  // namespace velmora
