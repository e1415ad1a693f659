// Every row of the exact expected results (tests/data/numeric.tsv, from an independent
// exact model) in one table test: text to number, number to text and the solve command.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/numeric.h"
#include "numeric/utf8.h"
#include "solver/solve.h"
#include "support/extended_hex.h"

namespace velmora {
namespace {

using testing::ExtendedHex;
using testing::SixByteFromHex;

std::string Unescape(const std::string& field) {
  if (field == "\\e") return "";
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char kind = field[++i];
    if (kind == 's') {
      out += ' ';
    } else if (kind == 't') {
      out += '\t';
    } else if (kind == '\\') {
      out += '\\';
    } else if (kind == 'x') {
      utf8::Append(out, static_cast<char32_t>(std::stoul(field.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      ADD_FAILURE() << "unknown escape \\" << kind << " in " << field;
    }
  }
  return out;
}

struct Row {
  int line;
  std::vector<std::string> fields;  // unescaped
};

std::vector<Row> LoadRows() {
  std::ifstream in(VELMORA_TEST_DATA "/numeric.tsv");
  EXPECT_TRUE(in) << "cannot open " VELMORA_TEST_DATA "/numeric.tsv";
  std::vector<Row> rows;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    Row row{number, {}};
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) row.fields.push_back(Unescape(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

char32_t Mark(const std::string& field) {
  std::size_t pos = 0;
  return utf8::Decode(field, pos);
}

class NumericVectors : public ::testing::Test {
 protected:
  void SetUp() override { InitFloatEnvironment(); }
};

TEST_F(NumericVectors, EveryRowGivesItsExactResult) {
  const std::vector<Row> rows = LoadRows();
  ASSERT_EQ(rows.size(), 8642u);  // 2786 text, 2856 print, 3000 solve
  int checked = 0;
  for (const Row& row : rows) {
    const auto& f = row.fields;
    SCOPED_TRACE("numeric.tsv line " + std::to_string(row.line));
    if (f[0] == "text") {
      const NumberOptions options{Mark(f[1])};
      if (f[3] == "ERR") {
        try {
          const Extended value = TextToNumber(f[2], options);
          ADD_FAILURE() << "'" << f[2] << "' gave " << ExtendedHex(value) << ", expected: " << f[4];
        } catch (const EConvertError& error) {
          EXPECT_EQ(error.what(), f[4]);
        }
      } else {
        EXPECT_EQ(ExtendedHex(TextToNumber(f[2], options)), f[3]) << "text '" << f[2] << "'";
      }
    } else if (f[0] == "print") {
      EXPECT_EQ(NumberToText(SixByteToExtended(SixByteFromHex(f[2])), {Mark(f[1])}), f[3]) << "bytes " << f[2];
    } else if (f[0] == "solve") {
      SolverState state;
      if (f[4] == "OK") {
        Solve(state, f[1], f[2], f[3]);
        EXPECT_EQ(state.X1Text, f[5]) << f[1] << ", " << f[2] << ", " << f[3];
        EXPECT_EQ(state.X2Text, f[6]) << f[1] << ", " << f[2] << ", " << f[3];
      } else {
        try {
          Solve(state, f[1], f[2], f[3]);
          ADD_FAILURE() << f[1] << ", " << f[2] << ", " << f[3] << " gave " << state.X1Text << " and "
                        << state.X2Text << ", expected: " << f[5];
        } catch (const Exception& error) {
          EXPECT_EQ(error.what(), f[5]) << f[1] << ", " << f[2] << ", " << f[3];
        }
      }
    } else {
      ADD_FAILURE() << "unknown row kind " << f[0];
      continue;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 8642);
}

}  // namespace
}  // namespace velmora
