// Writes the solve rows of the table of exact expected results as velmora-solve's batch input
// and the output expected for it, for the replay of the target's own program.
//   solve_rows TABLE INPUT EXPECTED      prints the number of rows and 1 if one of them faults
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "support/numeric_table.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: solve_rows TABLE INPUT EXPECTED\n");
    return 2;
  }
  try {
    std::ofstream input(argv[2], std::ios::binary), expected(argv[3], std::ios::binary);
    int rows = 0;
    bool faults = false;
    for (const auto& row : velmora::testing::LoadNumericTable(argv[1])) {
      const auto& f = row.Fields;
      if (f.at(0) != "solve") continue;
      ++rows;
      input << f.at(1) << '\t' << f.at(2) << '\t' << f.at(3) << '\n';
      if (f.at(4) == "OK") {
        expected << f.at(5) << '\t' << f.at(6) << '\n';
      } else {
        expected << "error\t" << f.at(5) << ".\n";
        faults = true;
      }
    }
    if (!input || !expected || rows == 0) return 1;
    std::printf("%d %d\n", rows, faults ? 1 : 0);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "solve_rows: %s\n", error.what());
    return 1;
  }
}
