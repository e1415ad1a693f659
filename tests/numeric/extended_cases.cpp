#include "extended_cases.h"

#include <cinttypes>
#include <cstdio>

namespace velmora::testing {
namespace {

constexpr std::uint64_t kTop = 0x8000000000000000ULL;

Extended Make(bool negative, int exponent, std::uint64_t significand) {
  return {significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | exponent)};
}

int ExponentOf(Extended a) { return a.SignExponent & 0x7FFF; }

std::vector<Extended> BoundaryOperands() {
  const int exponents[] = {1, 2, 3, 63, 64, 65, 0x3FFD, 0x3FFE, 0x3FFF, 0x4000, 0x403E, 0x403F, 0x7FFC, 0x7FFD, 0x7FFE};
  const std::uint64_t significands[] = {kTop,          kTop | 1,          kTop | 2,          ~0ULL,
                                        ~0ULL - 1,     0xC000000000000000, 0xAAAAAAAAAAAAAAAA, kTop | (1ULL << 11),
                                        0xFFFFFFFF00000000};
  const std::uint64_t denormals[] = {1, 2, 0x7FFFFFFFFFFFFFFF, 0x4000000000000000, 0x4000000000000001,
                                     0x0000000100000000, kTop /* pseudo-denormal */};
  const std::uint64_t nans[] = {0xC000000000000000, 0xC000000000000001, 0xFFFFFFFFFFFFFFFF,
                                kTop | 1,           0xBFFFFFFFFFFFFFFF, kTop | 0x123456789};
  std::vector<Extended> values;
  for (int negative = 0; negative < 2; ++negative) {
    values.push_back(Make(negative, 0, 0));
    values.push_back(Make(negative, 0x7FFF, kTop));
    for (int e : exponents)
      for (std::uint64_t s : significands) values.push_back(Make(negative, e, s));
    for (std::uint64_t s : denormals) values.push_back(Make(negative, 0, s));
    for (std::uint64_t s : nans) values.push_back(Make(negative, 0x7FFF, s));
    // Unsupported: an unnormal, a pseudo-NaN and a pseudo-infinity.
    values.push_back(Make(negative, 0x3FFF, 0x4000000000000000));
    values.push_back(Make(negative, 0x7FFF, 0x4000000000000000));
    values.push_back(Make(negative, 0x7FFF, 0));
  }
  return values;
}

std::vector<std::int64_t> BoundaryIntegers() {
  std::vector<std::int64_t> values = {0, 1, -1, INT64_MAX, INT64_MIN, INT64_MIN + 1, INT64_MAX - 1};
  for (int k = 1; k < 63; ++k) {
    const std::int64_t p = std::int64_t{1} << k;
    for (std::int64_t v : {p, p - 1, p + 1}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  return values;
}

}  // namespace

std::string_view NameOf(Operation op) {
  switch (op) {
    case Operation::Add: return "add";
    case Operation::Subtract: return "sub";
    case Operation::Multiply: return "mul";
    case Operation::Divide: return "div";
    case Operation::SquareRoot: return "sqrt";
    case Operation::Compare: return "cmp";
    case Operation::RoundToInteger: return "rndint";
    case Operation::ToInt64: return "toint";
    case Operation::FromInt64: return "fromint";
  }
  return "?";
}

bool ParseOperation(std::string_view name, Operation& op) {
  for (Operation o : kAllOperations)
    if (NameOf(o) == name) {
      op = o;
      return true;
    }
  return false;
}

bool IsBinary(Operation op) {
  return op == Operation::Add || op == Operation::Subtract || op == Operation::Multiply || op == Operation::Divide ||
         op == Operation::Compare;
}

Outcome RunSoftware(Operation op, const Case& c) {
  Outcome out;
  switch (op) {
    case Operation::Add: out.Value = ext::Add(c.A, c.B, out.Flags); break;
    case Operation::Subtract: out.Value = ext::Subtract(c.A, c.B, out.Flags); break;
    case Operation::Multiply: out.Value = ext::Multiply(c.A, c.B, out.Flags); break;
    case Operation::Divide: out.Value = ext::Divide(c.A, c.B, out.Flags); break;
    case Operation::SquareRoot: out.Value = ext::SquareRoot(c.A, out.Flags); break;
    case Operation::Compare: out.Value = {static_cast<std::uint64_t>(ext::Compare(c.A, c.B, out.Flags)), 0}; break;
    case Operation::RoundToInteger: out.Value = ext::RoundToInteger(c.A, out.Flags); break;
    case Operation::ToInt64: out.Value = {static_cast<std::uint64_t>(ext::ToInt64(c.A, out.Flags)), 0}; break;
    case Operation::FromInt64: out.Value = ext::FromInt64(static_cast<std::int64_t>(c.A.Significand)); break;
  }
  return out;
}

std::string Hex(Extended value) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X%016" PRIX64, value.SignExponent, value.Significand);
  return text;
}

bool ParseHex(std::string_view text, Extended& value) {
  if (text.size() != 20) return false;
  std::uint64_t parts[2] = {0, 0};
  for (std::size_t i = 0; i < 20; ++i) {
    const char ch = text[i];
    int digit;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    else return false;
    std::uint64_t& part = parts[i < 4 ? 0 : 1];
    part = part * 16 + static_cast<unsigned>(digit);
  }
  value = {parts[1], static_cast<std::uint16_t>(parts[0])};
  return true;
}

std::string Describe(Operation op, const Case& c, const Outcome& expected, const Outcome& actual) {
  char text[200];
  std::snprintf(text, sizeof text, "%s %s %s: x87 %s flags %02X, ours %s flags %02X", std::string(NameOf(op)).c_str(),
                Hex(c.A).c_str(), Hex(c.B).c_str(), Hex(expected.Value).c_str(), expected.Flags,
                Hex(actual.Value).c_str(), actual.Flags);
  return text;
}

std::vector<Case> BoundaryCases(Operation op) {
  std::vector<Case> cases;
  if (op == Operation::FromInt64) {
    for (std::int64_t v : BoundaryIntegers()) cases.push_back({{static_cast<std::uint64_t>(v), 0}, {}});
    return cases;
  }
  const std::vector<Extended> operands = BoundaryOperands();
  if (!IsBinary(op)) {
    for (Extended a : operands) cases.push_back({a, {}});
    // Half-way and near-half-way fractions for the integer conversions.
    for (int e = 0x3FFD; e <= 0x4040; ++e)
      for (std::uint64_t s : std::initializer_list<std::uint64_t>{kTop, kTop | 1, ~0ULL, 0xC000000000000000, 0xA000000000000000, 0xE000000000000000})
        for (int negative = 0; negative < 2; ++negative) cases.push_back({Make(negative, e, s), {}});
    if (op == Operation::SquareRoot) {
      // Either side of every step of the root's first estimate (the top eight bits of the
      // significand, or of half of it for an even exponent), where the estimate is worst.
      for (std::uint64_t t = 1; t < 256; ++t)
        for (std::uint64_t s : {kTop | (t << 55), kTop | ((t << 55) - 1)})
          for (int e : {0x3FFF, 0x4000}) cases.push_back({Make(false, e, s), {}});
    }
    return cases;
  }
  for (Extended a : operands)
    for (Extended b : operands) cases.push_back({a, b});
  return cases;
}

CaseGenerator::CaseGenerator(Operation op, std::uint64_t seed) : op_(op), state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}

std::uint64_t CaseGenerator::Bits() {
  // splitmix64: the same sequence on every target.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::uint64_t CaseGenerator::Significand() {
  switch (Below(6)) {
    case 0: {  // a few significant bits: exact products, ties
      const unsigned bits = 1 + static_cast<unsigned>(Below(40));
      return kTop | ((Bits() >> (64 - bits)) << (64 - bits));
    }
    case 1: {  // one or two bits set below the integer bit
      std::uint64_t s = kTop | (1ULL << Below(63));
      if (Below(2)) s |= 1ULL << Below(63);
      return s;
    }
    case 2: {  // runs of ones and zeros
      std::uint64_t s = Below(2) ? ~0ULL : 0;
      for (int runs = static_cast<int>(Below(4)); runs > 0; --runs) s ^= ~0ULL >> Below(64);
      return s | kTop;
    }
    case 3: return ~0ULL << Below(64);  // all ones at the top
    default: return Bits() | kTop;
  }
}

Extended CaseGenerator::Operand() {
  const bool negative = Below(2);
  const std::uint64_t pick = Below(100);
  if (pick < 4) {  // special operands
    switch (Below(7)) {
      case 0: return Make(negative, 0, 0);
      case 1: return Make(negative, 0x7FFF, kTop);
      case 2: return Make(negative, 0x7FFF, 0xC000000000000000 | (Bits() >> Below(64) >> 2));
      case 3: return Make(negative, 0x7FFF, kTop | (1 | Bits() >> Below(64) >> 2));
      case 4: return Make(true, 0x7FFF, 0xC000000000000000);
      case 5: return Make(negative, static_cast<int>(Below(0x8000)), Bits() >> 1);  // unsupported or denormal
      default: return Make(negative, 0, Bits() >> (1 + Below(63)));                  // denormal
    }
  }
  int exponent;
  if (pick < 12) exponent = static_cast<int>(Below(70));                 // bottom of the range
  else if (pick < 18) exponent = 0x7FFE - static_cast<int>(Below(70));   // top of the range
  else if (pick < 60) exponent = 0x3FFF - 70 + static_cast<int>(Below(140));
  else exponent = 1 + static_cast<int>(Below(0x7FFE));
  std::uint64_t s = Significand();
  if (exponent == 0) s >>= 1 + Below(63);
  return Make(negative, exponent, s);
}

// A result to aim at: the smallest normal, just below it, the largest finite value or any.
Extended CaseGenerator::Target() {
  switch (Below(4)) {
    case 0: return Make(false, 1, kTop);
    case 1: return Make(false, 0, ~0ULL >> Below(3));
    case 2: return Make(false, 0x7FFE, ~0ULL);
    default: return Make(false, static_cast<int>(Below(0x7FFF)), Significand());
  }
}

// target moved by up to ulps units of its last place, through its integer bit if need be.
Extended CaseGenerator::Near(Extended target, int ulps) {
  const std::int64_t move = static_cast<std::int64_t>(Below(2 * static_cast<std::uint64_t>(ulps) + 1)) - ulps;
  Extended r = target;
  r.Significand += static_cast<std::uint64_t>(move);
  if (ExponentOf(r) != 0 && ExponentOf(r) != 0x7FFF) r.Significand |= kTop;
  return r;
}

Case CaseGenerator::Next() {
  if (op_ == Operation::FromInt64) {
    const std::uint64_t v = Bits() >> Below(64);
    return {{Below(2) ? 0 - v : v, 0}, {}};
  }
  Extended a = Operand();
  const std::uint64_t mode = Below(10);
  if (!IsBinary(op_)) {
    if (mode < 4 && (op_ == Operation::RoundToInteger || op_ == Operation::ToInt64)) {
      // Values whose integer part ends near the significand's end: halves and near halves.
      const int e = 0x3FFF - 2 + static_cast<int>(Below(68));
      a = Make(Below(2), e, Significand());
    } else if (mode < 4 && op_ == Operation::SquareRoot) {
      // Near the square of a value: roots close to exact.
      FloatFlags ignored = 0;
      Extended root = Make(false, 1 + static_cast<int>(Below(0x7FFE)), Significand());
      a = Near(ext::Multiply(root, root, ignored), 2);
    }
    return {a, {}};
  }
  Extended b = Operand();
  const int ea = ExponentOf(a);
  if (mode < 5 && ea != 0x7FFF && ExponentOf(b) != 0x7FFF) {
    FloatFlags ignored = 0;
    const std::uint16_t sign = b.SignExponent & 0x8000;
    const int offset = static_cast<int>(Below(140)) - 70;
    auto at = [&](int exponent) {
      if (exponent < 1) exponent = 1;
      if (exponent > 0x7FFE) exponent = 0x7FFE;
      b.SignExponent = static_cast<std::uint16_t>(sign | exponent);
    };
    switch (op_) {
      case Operation::Add:
      case Operation::Subtract:
      case Operation::Compare:
        // Close exponents: cancellation, alignment by up to 70 places, equal values.
        if (mode == 0) b = Near(Make(sign, ea, a.Significand), 3);
        else at(ea + offset);
        break;
      case Operation::Multiply:
        if (mode < 2) {
          // b chosen so that a × b lands near the smallest normal, the largest finite value
          // or a random point, within a few units.
          b = Near(ext::Divide(Target(), a, ignored), 3);
          b.SignExponent ^= sign;
        } else {
          if (mode == 2) {
            // Odd significands of k1 and k2 bits, k1 + k2 = 65 or 66: the product has 65 or
            // 66 bits, so it lies exactly half-way or just off it.
            const unsigned k1 = 2 + static_cast<unsigned>(Below(62));
            const unsigned k2 = 65 - k1 + static_cast<unsigned>(Below(2));
            auto odd = [&](unsigned bits) { return ((Bits() >> (64 - bits)) | (1ULL << (bits - 1)) | 1) << (64 - bits); };
            a.Significand = odd(k1);
            b.Significand = odd(k2);
          }
          // Results near 1, near the bottom of the range or near the top.
          const int target[] = {0x3FFF, 0x3FFF - 0x3FFE, 0x7FFE};
          at(target[Below(3)] + 0x3FFF - ea + offset);
        }
        break;
      case Operation::Divide:
        if (mode < 2) {
          b = Near(ext::Divide(a, Target(), ignored), 3);
          b.SignExponent ^= sign;
        } else {
          at(ea - 0x3FFF - offset + (Below(2) ? 0 : 0x3FFF));
        }
        break;
      default: break;
    }
  }
  return {a, b};
}

}  // namespace velmora::testing
