// Where a batch of velmora-solve spends its time: the solve command alone on fields split
// beforehand, against the whole batch path (reading lines, splitting fields, solving,
// writing results) from memory to memory. The real program adds the system's reads and
// writes on top.   cli_split_bench FILE [REPEATS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "numeric/decimal_mark.h"
#include "numeric/errors.h"
#include "numeric/float_environment.h"
#include "solver/solve.h"

namespace {

using Clock = std::chrono::steady_clock;

// Holds a reference to the text, not a copy, so the string must outlive the source. The position
// only moves forward, which is why each repeat builds a new source.
class MemorySource final : public velmora::cli::ByteSource {
 public:
  explicit MemorySource(const std::string& text) : text_(text) {}
  // Hands out at most what is left: a 10-byte text read with capacity 8 gives 8, then 2, then 0,
  // and 0 marks the end.
  std::ptrdiff_t Read(char* into, std::size_t capacity) override {
    const std::size_t take = std::min(capacity, text_.size() - position_);
    std::memcpy(into, text_.data() + position_, take);
    position_ += take;
    return static_cast<std::ptrdiff_t>(take);
  }
  int Error() const override { return 0; }

 private:
  const std::string& text_;
  std::size_t position_ = 0;
};

// Counts the bytes and drops them, so the batch pays for producing its output but not for storing
// it.
class CountingSink final : public velmora::cli::ByteSink {
 public:
  bool Write(const char*, std::size_t size) override {
    bytes += size;
    return true;
  }
  int Error() const override { return 0; }
  std::size_t bytes = 0;
};

// Sorts its own copy, leaving the caller's order alone. An even count gives the upper of the
// middle two: four values give index 2. The vector must not be empty.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: cli_split_bench FILE [REPEATS]\n");
    return 2;
  }
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  velmora::InitFloatEnvironment();
  const velmora::NumberOptions numbers{U'.'};

  // Fields lie flat, three to an equation: equation i is at 3i, 3i + 1 and 3i + 2. Splitting here
  // keeps its cost out of the solve-only time.
  std::vector<std::string> fields;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    while (fields.size() % 3 != 0) fields.emplace_back();
  }
  const std::size_t count = fields.size() / 3;

  std::vector<double> solveOnly, batch;
  for (int r = 0; r < repeats; ++r) {
    velmora::SolverState state;
    std::size_t faults = 0;
    const auto start = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
      // An equation without a solution must not end the run; its throw and catch count in the
      // solve time.
      try {
        velmora::Solve(state, fields[3 * i], fields[3 * i + 1], fields[3 * i + 2], numbers);
      } catch (const velmora::Exception&) {
        ++faults;
      }
    }
    // Nanoseconds per equation: 2,000,000 ns over 1,000 equations gives 2,000. The batch time
    // below uses the same divisor, so the two can be subtracted.
    solveOnly.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count() / count);

    MemorySource source(text);
    CountingSink output, diagnostics;
    const auto batchStart = Clock::now();
    velmora::cli::BatchSettings settings;
    settings.Numbers = numbers;
    velmora::cli::SolveLines(source, output, diagnostics, "memory", settings);
    batch.push_back(std::chrono::duration<double, std::nano>(Clock::now() - batchStart).count() / count);
  }
  // The last figure printed is the difference of these two medians, not a timing of its own, so
  // noise can move it either way.
  const double solve = Median(solveOnly), whole = Median(batch);
  std::printf("lines %zu; median of %d: Solve alone %.1f ns/line, whole batch in memory %.1f ns/line, "
              "reading, splitting and writing %.1f ns/line\n",
              count, repeats, solve, whole, whole - solve);
  return 0;
}
