// The solve rows of the table of exact expected results (tests/data/numeric.tsv), and the
// line the batch form writes for each.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::cli::testing {

struct SolveVector {
  int line;                    // in numeric.tsv
  std::string a, b, c;         // the three field texts
  bool solves;
  std::string x1, x2;          // when it solves
  std::string message;         // when it does not, without the full stop
  std::string BatchLine() const { return solves ? x1 + "\t" + x2 + "\n" : "error\t" + message + ".\n"; }
};

// The table's escapes as its solve rows use them: \s a space, \\ a backslash, \e the empty text.
inline std::string Unescape(const std::string& field) {
  if (field == "\\e") return "";
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
    } else if (i + 1 < field.size() && field[i + 1] == 's') {
      out += ' ', ++i;
    } else if (i + 1 < field.size() && field[i + 1] == '\\') {
      out += '\\', ++i;
    } else {
      throw std::runtime_error("a solve row holds an escape these tests do not read: " + field);
    }
  }
  return out;
}

inline std::vector<SolveVector> LoadSolveVectors() {
  std::ifstream in(VELMORA_TEST_DATA "/numeric.tsv");
  if (!in) throw std::runtime_error("cannot open " VELMORA_TEST_DATA "/numeric.tsv");
  std::vector<SolveVector> rows;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.starts_with("solve\t")) continue;
    std::vector<std::string> f;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) f.push_back(Unescape(field));
    SolveVector row{number, f.at(1), f.at(2), f.at(3), f.at(4) == "OK", "", "", ""};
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
