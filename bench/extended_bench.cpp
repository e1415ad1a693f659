// The program's extended arithmetic beside the x87 instruction it stands for, on the same
// operands: normal values of every magnitude that keep results in range (the common case of
// the conversions and the solve). The x87 side loads both operands, runs the instruction and
// stores the result and the status word, the least the unit needs to give what the software
// gives.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "numeric/extended_arithmetic.h"

namespace {

using velmora::Extended;
using velmora::FloatFlags;

constexpr std::size_t kCount = 1024;

struct Operands {
  std::vector<Extended> A, B;
};

const Operands& Inputs() {
  static const Operands operands = [] {
    Operands o;
    std::uint64_t state = 12345;
    auto next = [&] {
      std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      return z ^ (z >> 31);
    };
    for (std::size_t i = 0; i < kCount; ++i) {
      // Exponents within ±2^12 of 1, either sign.
      auto value = [&] {
        const std::uint64_t bits = next();
        return Extended{next() | 0x8000000000000000ULL,
                        static_cast<std::uint16_t>(((bits >> 20) & 0x8000) | (0x3FFF - 4096 + (bits & 8191)))};
      };
      o.A.push_back(value());
      o.B.push_back(value());
    }
    return o;
  }();
  return operands;
}

template <typename Op>
void RunBinary(benchmark::State& state, Op op) {
  const Operands& in = Inputs();
  std::size_t i = 0;
  FloatFlags flags = 0;
  for (auto _ : state) {
    Extended r = op(in.A[i], in.B[i], flags);
    benchmark::DoNotOptimize(r);
    i = (i + 1) & (kCount - 1);
  }
  benchmark::DoNotOptimize(flags);
}

void BM_Add(benchmark::State& s) { RunBinary(s, velmora::ext::Add); }
void BM_Subtract(benchmark::State& s) { RunBinary(s, velmora::ext::Subtract); }
void BM_Multiply(benchmark::State& s) { RunBinary(s, velmora::ext::Multiply); }
void BM_Divide(benchmark::State& s) { RunBinary(s, velmora::ext::Divide); }
void BM_SquareRoot(benchmark::State& s) {
  RunBinary(s, [](Extended a, Extended, FloatFlags& f) {
    return velmora::ext::SquareRoot(Extended{a.Significand, static_cast<std::uint16_t>(a.SignExponent & 0x7FFF)}, f);
  });
}
void BM_Compare(benchmark::State& s) {
  RunBinary(s, [](Extended a, Extended b, FloatFlags& f) {
    return Extended{static_cast<std::uint64_t>(velmora::ext::Compare(a, b, f)), 0};
  });
}
void BM_RoundToInteger(benchmark::State& s) { RunBinary(s, [](Extended a, Extended, FloatFlags& f) { return velmora::ext::RoundToInteger(a, f); }); }
void BM_FromInt64(benchmark::State& s) {
  RunBinary(s, [](Extended a, Extended, FloatFlags&) { return velmora::ext::FromInt64(static_cast<std::int64_t>(a.Significand >> 3)); });
}
BENCHMARK(BM_Add);
BENCHMARK(BM_Subtract);
BENCHMARK(BM_Multiply);
BENCHMARK(BM_Divide);
BENCHMARK(BM_SquareRoot);
BENCHMARK(BM_Compare);
BENCHMARK(BM_RoundToInteger);
BENCHMARK(BM_FromInt64);

// The arithmetic of a solve: d = B² − 4AC, s = √d, x1 = (−B + s) ÷ 2A, x2 = (−B − s) ÷ 2A, ten
// operations and one look at the flags, on coefficients with real roots.
struct Coefficients {
  Extended A, B, C;
};

const std::vector<Coefficients>& Quadratics() {
  static const std::vector<Coefficients> all = [] {
    std::vector<Coefficients> v;
    std::uint64_t state = 777;
    auto below = [&](std::uint64_t n) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<std::int64_t>((state >> 20) % n);
    };
    FloatFlags flags = 0;
    const Extended seven = velmora::ext::FromInt64(7);
    for (std::size_t i = 0; i < kCount; ++i) {
      auto scaled = [&](std::int64_t n) { return velmora::ext::Divide(velmora::ext::FromInt64(n), seven, flags); };
      v.push_back({scaled(1 + below(1000000)), scaled(3000000 + below(7000000)), scaled(1 + below(1000000))});
    }
    return v;
  }();
  return all;
}

void BM_SolveArithmetic(benchmark::State& state) {
  using namespace velmora::ext;
  const auto& in = Quadratics();
  const Extended four = FromInt64(4), two = FromInt64(2);
  std::size_t i = 0;
  for (auto _ : state) {
    const Coefficients& q = in[i];
    FloatFlags flags = 0;
    const Extended d = Subtract(Multiply(q.B, q.B, flags), Multiply(Multiply(four, q.A, flags), q.C, flags), flags);
    const Extended s = SquareRoot(d, flags);
    const Extended twoA = Multiply(two, q.A, flags);
    const Extended x1 = Divide(Add(Negate(q.B), s, flags), twoA, flags);
    const Extended x2 = Divide(Subtract(Negate(q.B), s, flags), twoA, flags);
    benchmark::DoNotOptimize(x1);
    benchmark::DoNotOptimize(x2);
    benchmark::DoNotOptimize(flags);
    i = (i + 1) & (kCount - 1);
  }
}
BENCHMARK(BM_SolveArithmetic);

#if defined(__x86_64__) || defined(__i386__)

struct alignas(16) Native {
  unsigned char Bytes[16];
};

Native ToNative(Extended a) {
  Native n{};
  std::memcpy(n.Bytes, &a.Significand, 8);
  std::memcpy(n.Bytes + 8, &a.SignExponent, 2);
  return n;
}

template <typename Op>
void RunX87(benchmark::State& state, Op op) {
  const Operands& in = Inputs();
  std::vector<Native> a, b;
  for (std::size_t i = 0; i < kCount; ++i) {
    a.push_back(ToNative(in.A[i]));
    // The square root's operand made positive.
    b.push_back(ToNative(in.B[i]));
  }
  std::size_t i = 0;
  for (auto _ : state) {
    Native r;
    std::uint16_t sw;
    op(a[i], b[i], r, sw);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(sw);
    i = (i + 1) & (kCount - 1);
  }
}

#define VELMORA_X87_BENCH(NAME, INSN)                                                          \
  void BM_X87_##NAME(benchmark::State& s) {                                                    \
    RunX87(s, [](const Native& x, const Native& y, Native& r, std::uint16_t& sw) {             \
      asm volatile("fldt %[b]\n\tfldt %[a]\n\t" INSN "\n\tfnstsw %[sw]\n\tfstpt %[r]\n\tfstp %%st(0)" \
                   : [r] "=m"(r), [sw] "=m"(sw)                                                \
                   : [a] "m"(x), [b] "m"(y)                                                    \
                   : "st", "st(1)");                                                          \
    });                                                                                        \
  }                                                                                            \
  BENCHMARK(BM_X87_##NAME)

VELMORA_X87_BENCH(Add, "fadd %%st(1), %%st");
VELMORA_X87_BENCH(Subtract, "fsub %%st(1), %%st");
VELMORA_X87_BENCH(Multiply, "fmul %%st(1), %%st");
VELMORA_X87_BENCH(Divide, "fdiv %%st(1), %%st");
VELMORA_X87_BENCH(SquareRoot, "fabs\n\tfsqrt");
VELMORA_X87_BENCH(Compare, "fcom %%st(1)");
VELMORA_X87_BENCH(RoundToInteger, "frndint");

void BM_X87_SolveArithmetic(benchmark::State& state) {
  const auto& in = Quadratics();
  std::vector<Native> a, b, c;
  for (const Coefficients& q : in) {
    a.push_back(ToNative(q.A));
    b.push_back(ToNative(q.B));
    c.push_back(ToNative(q.C));
  }
  std::size_t i = 0;
  Native x1, x2;
  std::uint16_t sw;
  auto solve = [&] {
    // Only "fsub/fdiv %st(i), %st" forms (st = st op st(i)), whose operand order AT&T keeps.
    asm volatile(
        "fldt %[c]\n\tfldt %[a]\n\tfldt %[b]\n\t"             // B A C
        "fld %%st(1)\n\tfmul %%st(3), %%st\n\t"                // AC B A C
        "fadd %%st(0), %%st\n\tfadd %%st(0), %%st\n\t"         // 4AC B A C
        "fld %%st(1)\n\tfmul %%st(0), %%st\n\t"                // B² 4AC B A C
        "fsub %%st(1), %%st\n\tfsqrt\n\tfstp %%st(1)\n\t"    // s B A C
        "fld %%st(2)\n\tfadd %%st(0), %%st\n\t"                // 2A s B A C
        "fld %%st(2)\n\tfchs\n\tfld %%st(0)\n\t"             // -B -B 2A s B A C
        "fadd %%st(3), %%st\n\tfdiv %%st(2), %%st\n\tfstpt %[x1]\n\t"  // -B 2A s B A C
        "fsub %%st(2), %%st\n\tfdiv %%st(1), %%st\n\tfstpt %[x2]\n\t"  // 2A s B A C
        "fnstsw %[sw]\n\t"
        "fstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)"
        : [x1] "=m"(x1), [x2] "=m"(x2), [sw] "=m"(sw)
        : [a] "m"(a[i]), [b] "m"(b[i]), [c] "m"(c[i])
        : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  };
  // The unit's roots are the software's, or the comparison means nothing.
  {
    using namespace velmora::ext;
    FloatFlags flags = 0;
    const Coefficients& q = in[0];
    const Extended d = Subtract(Multiply(q.B, q.B, flags), Multiply(Multiply(FromInt64(4), q.A, flags), q.C, flags), flags);
    const Extended x = Divide(Add(Negate(q.B), SquareRoot(d, flags), flags), Multiply(FromInt64(2), q.A, flags), flags);
    solve();
    const Native expected = ToNative(x);
    if (std::memcmp(&x1, &expected, 10) != 0) state.SkipWithError("the x87 sequence gives other roots");
  }
  for (auto _ : state) {
    solve();
    benchmark::DoNotOptimize(x1);
    benchmark::DoNotOptimize(x2);
    benchmark::DoNotOptimize(sw);
    i = (i + 1) & (kCount - 1);
  }
}
BENCHMARK(BM_X87_SolveArithmetic);

#endif

}  // namespace

BENCHMARK_MAIN();
