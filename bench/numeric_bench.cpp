// Text to number against strtold, number to text against snprintf("%.15Lg"), and the whole
// solve command, on the same inputs in one run; the summary prints the ratios.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "numeric/numeric.h"
#include "solver/solve.h"

namespace {

using velmora::Extended;

// Typical field texts: short integers, 12- to 20-digit decimals, exponents.
const std::vector<std::string> kFieldTexts = {
    "1",          "-3",          "2",          "42",                   "-1000",
    "0.5",        "123456.789012", "3.14159265358979", "-0.000123456789012",  "98765432109876543210",
    "1.41421356237310", "-2.718281828459045235", "1e10", "6.02214076e23", "-1.602176634E-19",
    "2.5e-3",     "7E+8",        "  12  ",     "0.1",                  "-999999999999",
};

std::vector<Extended> SixByteValues() {
  std::vector<Extended> values;
  for (const auto& text : kFieldTexts)
    values.push_back(velmora::SixByteToExtended(velmora::ExtendedToSixByte(velmora::TextToNumber(text))));
  return values;
}

void TextToNumber_Velmora(benchmark::State& state) {
  velmora::InitFloatEnvironment();
  for (auto _ : state)
    for (const auto& text : kFieldTexts) benchmark::DoNotOptimize(velmora::TextToNumber(text));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kFieldTexts.size()));
}

void TextToNumber_strtold(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& text : kFieldTexts) benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kFieldTexts.size()));
}

void NumberToText_Velmora(benchmark::State& state) {
  velmora::InitFloatEnvironment();
  const auto values = SixByteValues();
  for (auto _ : state)
    for (Extended v : values) benchmark::DoNotOptimize(velmora::NumberToText(v));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

// The text written to a buffer, as snprintf writes it.
void NumberToText_Velmora_buffer(benchmark::State& state) {
  const auto values = SixByteValues();
  char text[velmora::kNumberTextCapacity];
  for (auto _ : state)
    for (Extended v : values) {
      benchmark::DoNotOptimize(velmora::WriteNumberText(v, text));
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

// The same values as the C library's long double, where that is the x87 type.
std::vector<long double> NativeValues() {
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

void NumberToText_snprintf(benchmark::State& state) {
  const auto values = NativeValues();
  char text[64];
  for (auto _ : state)
    for (long double v : values) {
      benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.15Lg", v));
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

void Solve_Velmora(benchmark::State& state) {
  velmora::InitFloatEnvironment();
  const std::vector<std::vector<std::string>> equations = {
      {"1", "-3", "2"}, {"1", "0", "-2"}, {"3", "2", "-1"}, {"1", "-1", "-1"},
      {"2.5", "-17.25", "0.125"}, {"1", "1099511627776", "1"}};
  velmora::SolverState solver;
  for (auto _ : state)
    for (const auto& e : equations) {
      velmora::Solve(solver, e[0], e[1], e[2]);
      benchmark::DoNotOptimize(solver.X2Text.data());
    }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(equations.size()));
}

BENCHMARK(TextToNumber_Velmora);
BENCHMARK(TextToNumber_strtold);
BENCHMARK(NumberToText_Velmora);
BENCHMARK(NumberToText_Velmora_buffer);
#if defined(__x86_64__) || defined(__i386__)
BENCHMARK(NumberToText_snprintf);
#endif
BENCHMARK(Solve_Velmora);

// Keeps each benchmark's time per item for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // With repetitions, the median stands for the benchmark.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const auto items = run.counters.find("items_per_second");
      if (items != run.counters.end() && items->second.value > 0)
        nsPerItem_[run.run_name.function_name] = 1e9 / items->second.value;
    }
  }
  void PrintSummary() const {
    const auto ns = [&](const char* name) {
      const auto it = nsPerItem_.find(name);
      return it == nsPerItem_.end() ? 0.0 : it->second;
    };
    std::printf("\nPer call:\n");
    std::printf("  TextToNumber %7.1f ns   strtold  %7.1f ns   %5.1fx faster (goal 5x)\n",
                ns("TextToNumber_Velmora"), ns("TextToNumber_strtold"),
                ns("TextToNumber_strtold") / ns("TextToNumber_Velmora"));
    std::printf("  NumberToText %7.1f ns   snprintf %7.1f ns   %5.1fx faster (goal 8x), as std::string\n",
                ns("NumberToText_Velmora"), ns("NumberToText_snprintf"),
                ns("NumberToText_snprintf") / ns("NumberToText_Velmora"));
    std::printf("  NumberToText %7.1f ns   snprintf %7.1f ns   %5.1fx faster (goal 8x), both into a buffer\n",
                ns("NumberToText_Velmora_buffer"), ns("NumberToText_snprintf"),
                ns("NumberToText_snprintf") / ns("NumberToText_Velmora_buffer"));
    std::printf("  Solve        %7.1f ns   (goal under 200 ns)\n", ns("Solve_Velmora"));
  }

 private:
  std::map<std::string, double> nsPerItem_;
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  velmora::InitFloatEnvironment();
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
