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

#endif

}  // namespace

BENCHMARK_MAIN();
