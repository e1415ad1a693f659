// The solve rows of the table of exact expected results (tests/data/numeric.tsv), and the
// line the batch form writes for each.
#pragma once

#include <string>
#include <vector>

#include "support/numeric_table.h"

namespace velmora::cli::testing {

struct SolveVector {
  int line;                    // in numeric.tsv
  std::string a, b, c;         // the three field texts
  bool solves;
  std::string x1, x2;          // when it solves
  std::string message;         // when it does not, without the full stop
  std::string BatchLine() const { return solves ? x1 + "\t" + x2 + "\n" : "error\t" + message + ".\n"; }
};

inline std::vector<SolveVector> LoadSolveVectors() {
  std::vector<SolveVector> rows;
  for (const velmora::testing::NumericTableRow& table_row : velmora::testing::LoadNumericTable(VELMORA_TEST_DATA "/numeric.tsv")) {
    const std::vector<std::string>& f = table_row.Fields;
    if (f.at(0) != "solve") continue;
    SolveVector row{table_row.Line, f.at(1), f.at(2), f.at(3), f.at(4) == "OK", "", "", ""};
    if (row.solves) {
      row.x1 = f.at(5), row.x2 = f.at(6);
    } else {
      row.message = f.at(5);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The batch input of the rows, one line each, and the output expected for it.
inline std::string BatchInput(const std::vector<SolveVector>& rows) {
  std::string text;
  for (const SolveVector& row : rows) text += row.a + "\t" + row.b + "\t" + row.c + "\n";
  return text;
}
inline std::string BatchOutput(const std::vector<SolveVector>& rows) {
  std::string text;
  for (const SolveVector& row : rows) text += row.BatchLine();
  return text;
}

}  // namespace velmora::cli::testing
