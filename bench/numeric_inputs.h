// The inputs numeric_bench and numeric_instructions share, and the fastest inexact route to
// the solve's two texts that the exact solve is set beside.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fast_float/fast_float.h>

#include "numeric/numeric.h"

namespace velmora::bench {

using velmora::Extended;

// Typical field texts: short integers, 12- to 20-digit decimals, exponents.
inline const std::vector<std::string> kFieldTexts = {
    "1",          "-3",          "2",          "42",                   "-1000",
    "0.5",        "123456.789012", "3.14159265358979", "-0.000123456789012",  "98765432109876543210",
    "1.41421356237310", "-2.718281828459045235", "1e10", "6.02214076e23", "-1.602176634E-19",
    "2.5e-3",     "7E+8",        "  12  ",     "0.1",                  "-999999999999",
};

// Equations of every kind of root: integers, irrational pairs, a cancelling sum.
inline const std::vector<std::vector<std::string>> kEquations = {
    {"1", "-3", "2"}, {"1", "0", "-2"}, {"3", "2", "-1"}, {"1", "-1", "-1"},
    {"2.5", "-17.25", "0.125"}, {"1", "1099511627776", "1"}};

inline std::vector<Extended> SixByteValues() {
  std::vector<Extended> values;
  for (const auto& text : kFieldTexts)
    values.push_back(velmora::SixByteToExtended(velmora::ExtendedToSixByte(velmora::TextToNumber(text))));
  return values;
}

inline std::vector<double> DoubleValues() {
  std::vector<double> values;
  for (const auto& text : kFieldTexts) values.push_back(std::strtod(text.c_str(), nullptr));
  return values;
}

// The same values as the C library's long double, where that is the x87 type.
inline std::vector<long double> NativeValues() {
  std::vector<long double> out;
  for (Extended v : SixByteValues()) {
    long double x = 0;
    static_assert(sizeof(long double) >= 10);
    std::memcpy(&x, &v.Significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &v.SignExponent, 2);
    out.push_back(x);
  }
  return out;
}

// The fastest inexact route to the same two texts: each text read by fast_float (spaces
// around it allowed, as Velmora allows them), the plain formula in double, each root
// written by std::to_chars with 15 digits into a kept string, as the solver state keeps its.
struct DoubleSolver {
  std::string X1Text, X2Text;

  static bool Read(std::string_view text, double& value) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end && *p == ' ') ++p;
    const auto result = fast_float::from_chars(p, end, value);
    if (result.ec != std::errc()) return false;
    p = result.ptr;
    while (p != end && *p == ' ') ++p;
    return p == end;
  }
  static void Write(double value, std::string& text) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    text.assign(buffer, result.ptr);
  }
  bool Solve(std::string_view a, std::string_view b, std::string_view c) {
    double A, B, C;
    if (!Read(a, A) || !Read(b, B) || !Read(c, C)) return false;
    const double d = B * B - 4 * A * C;
    if (d < 0 || A == 0) return false;
    const double r = std::sqrt(d);
    Write((-B + r) / (2 * A), X1Text);
    Write((-B - r) / (2 * A), X2Text);
    return true;
  }
};

}  // namespace velmora::bench
