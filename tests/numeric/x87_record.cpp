// Records the x87's answers for the replay test on targets without the unit:
//   x87_record OUTPUT [RANDOM_CASES_PER_OPERATION] [BOUNDARY_CASES_PER_OPERATION]
// One line per case: operation, operand(s) and result as 20 hex digits (sign and exponent
// first; a comparison's order and an integer conversion's 64 bits as the result's
// significand), then the flags in 2 hex digits.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "x87_oracle.h"

using namespace velmora::testing;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT [RANDOM_CASES] [BOUNDARY_CASES]\n", argv[0]);
    return 2;
  }
  const unsigned long random = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 4500;
  const unsigned long boundary = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 2500;
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "# x87 answers under control word 037F, recorded by x87_record %lu %lu\n", random, boundary);
  std::fprintf(out, "# operation operand [operand] result flags\n");
  for (Operation op : kAllOperations) {
    auto write = [&](const Case& c) {
      const Outcome o = RunX87(op, c);
      std::fprintf(out, "%s %s ", std::string(NameOf(op)).c_str(), Hex(c.A).c_str());
      if (IsBinary(op)) std::fprintf(out, "%s ", Hex(c.B).c_str());
      std::fprintf(out, "%s %02X\n", Hex(o.Value).c_str(), o.Flags);
    };
    // An even spread over the boundary patterns: a step prime to their count.
    const std::vector<Case> edges = BoundaryCases(op);
    const std::size_t take = std::min<std::size_t>(boundary, edges.size());
    std::size_t step = edges.size() / take;
    while (step > 1 && edges.size() % step == 0) --step;
    for (std::size_t i = 0, at = 0; i < take; ++i, at = (at + step) % edges.size()) write(edges[at]);
    CaseGenerator generator(op, 424242 + static_cast<std::uint64_t>(op));
    for (unsigned long i = 0; i < random; ++i) write(generator.Next());
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
