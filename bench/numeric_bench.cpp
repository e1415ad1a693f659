// Velmora's exact conversions and solve command beside the routes a user could take
// instead, on the same inputs in one run: text to number beside fast_float's from_chars and
// strtold, number to text beside std::to_chars and snprintf("%.15Lg"), and the whole solve
// beside the fastest inexact one (fast_float in, the formula in double, std::to_chars out).
// The summary prints each as a ratio of speeds, the figure that moves least with the load.
#include <benchmark/benchmark.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "numeric/numeric.h"
#include "numeric_inputs.h"
#include "solver/solve.h"

namespace {

using velmora::Extended;
using namespace velmora::bench;

// Call it after the timing loop, when the iteration count is final. One iteration goes through a
// whole input list, so the items are single calls: 1,000 iterations over 20 texts make 20,000
// items. The summary's time per call rests on this count.
void SetItems(benchmark::State& state, std::size_t perIteration) {
  state.SetItemsProcessed(state.iterations() * static_cast<long>(perIteration));
}

// ---- text to number ---------------------------------------------------------------------

void TextToNumber_Velmora(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& text : kFieldTexts) benchmark::DoNotOptimize(velmora::TextToNumber(text));
  SetItems(state, kFieldTexts.size());
}

void TextToNumber_fast_float(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& text : kFieldTexts) {
      double value;
      // Both the returned result and the stored number go to DoNotOptimize, so the compiler can
      // drop neither the parse nor its output.
      benchmark::DoNotOptimize(fast_float::from_chars(text.data(), text.data() + text.size(), value));
      benchmark::DoNotOptimize(value);
    }
  SetItems(state, kFieldTexts.size());
}

// strtold needs the terminated string from c_str() and follows the locale's decimal mark, which
// main sets to the point.
void TextToNumber_strtold(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& text : kFieldTexts) benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
  SetItems(state, kFieldTexts.size());
}

// ---- number to text ---------------------------------------------------------------------

void NumberToText_Velmora_string(benchmark::State& state) {
  // The values are made before the loop, so parsing them and narrowing them to six bytes stay
  // untimed.
  const auto values = SixByteValues();
  for (auto _ : state)
    for (Extended v : values) benchmark::DoNotOptimize(velmora::NumberToText(v));
  SetItems(state, values.size());
}

void NumberToText_Velmora_buffer(benchmark::State& state) {
  const auto values = SixByteValues();
  // One buffer serves every call, so this path has no std::string result to build, unlike the one
  // above.
  char text[velmora::kNumberTextCapacity];
  for (auto _ : state)
    for (Extended v : values) {
      benchmark::DoNotOptimize(velmora::WriteNumberText(v, text));
      // Makes the compiler assume the buffer is read here; without it the characters written could
      // be discarded as unused.
      benchmark::ClobberMemory();
    }
  SetItems(state, values.size());
}

void NumberToText_to_chars(benchmark::State& state) {
  // These come straight from strtod, without the six-byte narrowing the other number-to-text
  // benchmarks apply.
  const auto values = DoubleValues();
  char text[64];
  for (auto _ : state)
    for (double v : values) {
      // General format with 15 significant digits is the counterpart of the "%.15Lg" given to
      // snprintf.
      benchmark::DoNotOptimize(std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15));
      benchmark::ClobberMemory();
    }
  SetItems(state, values.size());
}

void NumberToText_snprintf(benchmark::State& state) {
  const auto values = NativeValues();
  char text[64];
  for (auto _ : state)
    for (long double v : values) {
      benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.15Lg", v));
      benchmark::ClobberMemory();
    }
  SetItems(state, values.size());
}

// ---- the whole solve --------------------------------------------------------------------

void Solve_Velmora(benchmark::State& state) {
  // One state serves all iterations, so its construction is not timed and whatever it keeps
  // carries over between solves, as with the double solver below.
  velmora::SolverState solver;
  for (auto _ : state)
    for (const auto& e : kEquations) {
      velmora::Solve(solver, e[0], e[1], e[2]);
      benchmark::DoNotOptimize(solver.X2Text.data());
    }
  SetItems(state, kEquations.size());
}

void Solve_double(benchmark::State& state) {
  DoubleSolver solver;
  for (auto _ : state)
    for (const auto& e : kEquations) {
      benchmark::DoNotOptimize(solver.Solve(e[0], e[1], e[2]));
      benchmark::DoNotOptimize(solver.X2Text.data());
    }
  SetItems(state, kEquations.size());
}

// The summary looks results up by these function names as strings, so a renamed benchmark must be
// renamed in PrintSummary too, or its rows vanish without an error.
BENCHMARK(TextToNumber_Velmora);
BENCHMARK(TextToNumber_fast_float);
BENCHMARK(TextToNumber_strtold);
BENCHMARK(NumberToText_Velmora_string);
BENCHMARK(NumberToText_Velmora_buffer);
BENCHMARK(NumberToText_to_chars);
#if defined(__x86_64__) || defined(__i386__)
// Its inputs are built by copying the ten x87 bytes into a long double, which fits only where that
// is the native type. Elsewhere the summary leaves out the snprintf rows.
BENCHMARK(NumberToText_snprintf);
#endif
BENCHMARK(Solve_Velmora);
BENCHMARK(Solve_double);

// Keeps each benchmark's time per item for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Calls the base class first, so the usual console table still appears.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // With repetitions, the median stands for the benchmark.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      // Turns the rate into time per item: 50 million items per second is 20 ns. A later entry
      // replaces an earlier one of the same name, so the median, reported after the single
      // repetitions, is what stays.
      const auto items = run.counters.find("items_per_second");
      if (items != run.counters.end() && items->second.value > 0)
        nsPerItem_[run.run_name.function_name] = 1e9 / items->second.value;
    }
  }
  void PrintSummary() const {
    std::printf("\nPer call, and Velmora's speed as a multiple of the other's:\n");
    Line("TextToNumber", "TextToNumber_Velmora", "fast_float", "TextToNumber_fast_float", "goal 1.0x");
    Line("TextToNumber", "TextToNumber_Velmora", "strtold", "TextToNumber_strtold", "");
    Line("WriteNumberText", "NumberToText_Velmora_buffer", "snprintf", "NumberToText_snprintf", "goal 8x");
    Line("NumberToText", "NumberToText_Velmora_string", "snprintf", "NumberToText_snprintf", "goal 8x, as std::string");
    Line("WriteNumberText", "NumberToText_Velmora_buffer", "to_chars", "NumberToText_to_chars", "");
    Line("Solve", "Solve_Velmora", "double", "Solve_double", "goal 1.0x");
  }

 private:
  // Prints the other's time divided by ours: 20 ns against 50 ns gives 2.50x, and above 1 Velmora
  // is faster.
  void Line(const char* ours, const char* oursRun, const char* theirs, const char* theirsRun, const char* goal) const {
    const double mine = Ns(oursRun), other = Ns(theirsRun);
    // A benchmark left out by a filter or by the platform has no time; skipping the row also
    // avoids dividing by zero.
    if (mine == 0 || other == 0) return;
    std::printf("  %-15s %7.1f ns   %-10s %7.1f ns   %5.2fx   %s\n", ours, mine, theirs, other, other / mine, goal);
  }
  // Zero can stand for "not run" because only positive rates are stored.
  double Ns(const char* name) const {
    const auto it = nsPerItem_.find(name);
    return it == nsPerItem_.end() ? 0.0 : it->second;
  }
  std::map<std::string, double> nsPerItem_;
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  velmora::InitFloatEnvironment();
  // Takes the library's own options out of the arguments before anything runs.
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Must follow the run, which fills the reporter's table.
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
