// Every row of the exact expected results (tests/data/numeric.tsv, from an independent
// exact model) in one table test: text to number, number to text and the solve command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numeric/numeric.h"
#include "numeric/utf8.h"
#include "solver/solve.h"
#include "support/extended_hex.h"
#include "support/numeric_table.h"

namespace velmora {
namespace {

using testing::ExtendedHex;
using testing::SixByteFromHex;

// Only the field's first character is taken. The table's \xA0, for example, arrives unescaped as
// the UTF-8 bytes C2 A0 and is decoded back to U+00A0.
char32_t Mark(const std::string& field) {
  std::size_t pos = 0;
  return utf8::Decode(field, pos);
}

class NumericVectors : public ::testing::Test {
 protected:
  void SetUp() override { InitFloatEnvironment(); }
};

TEST_F(NumericVectors, EveryRowGivesItsExactResult) {
  const std::vector<testing::NumericTableRow> rows = testing::LoadNumericTable(VELMORA_TEST_DATA "/numeric.tsv");
  // 2786 + 2856 + 3000 rows. Adding a row means raising this total and the count of its kind at
  // the end.
  ASSERT_EQ(rows.size(), 8642u);
  int texts = 0, prints = 0, solves = 0;
  for (const testing::NumericTableRow& row : rows) {
    // Fields after the kind: text has mark, input, then 20 hex digits or ERR and the message;
    // print has mark, six bytes in hex, expected text; solve has A, B, C, then OK and both roots,
    // or another word and the message.
    const auto& f = row.Fields;
    SCOPED_TRACE("numeric.tsv line " + std::to_string(row.Line));
    if (f[0] == "text") {
      ++texts;
      const NumberOptions options{Mark(f[1])};
      if (f[3] == "ERR") {
        try {
          const Extended value = TextToNumber(f[2], options);
          // Reached only when nothing was raised; the failure is recorded and the remaining rows
          // still run.
          ADD_FAILURE() << "'" << f[2] << "' gave " << ExtendedHex(value) << ", expected: " << f[4];
        } catch (const EConvertError& error) {
          EXPECT_EQ(error.what(), f[4]);
        }
      } else {
        EXPECT_EQ(ExtendedHex(TextToNumber(f[2], options)), f[3]) << "text '" << f[2] << "'";
      }
    } else if (f[0] == "print") {
      ++prints;
      EXPECT_EQ(NumberToText(SixByteToExtended(SixByteFromHex(f[2])), {Mark(f[1])}), f[3]) << "bytes " << f[2];
    } else if (f[0] == "solve") {
      ++solves;
      // A new state for each row, since a fault leaves the earlier root texts in place.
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
          // Compares the characters, as f[5] is a std::string.
          EXPECT_EQ(error.what(), f[5]) << f[1] << ", " << f[2] << ", " << f[3];
        }
      }
    } else {
      ADD_FAILURE() << "unknown row kind " << f[0];
    }
  }
  // Each kind of row is all there.
  EXPECT_EQ(texts, 2786);
  EXPECT_EQ(prints, 2856);
  EXPECT_EQ(solves, 3000);
}

}  // namespace
}  // namespace velmora
