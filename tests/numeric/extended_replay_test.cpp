// Replays the x87's answers recorded on x86 (tests/data/x87_answers.txt), so that targets
// without the unit (arm64, or a build under an emulator) are held to it too. The file is
// found through VELMORA_X87_ANSWERS or, failing that, the path given at build time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "extended_cases.h"

#ifndef VELMORA_X87_ANSWERS_FILE
#define VELMORA_X87_ANSWERS_FILE "x87_answers.txt"
#endif

namespace velmora::testing {
namespace {

TEST(X87Replay, EveryRecordedAnswerIsGivenBitForBit) {
  const char* path = std::getenv("VELMORA_X87_ANSWERS");
  if (path == nullptr || *path == '\0') path = VELMORA_X87_ANSWERS_FILE;
  std::ifstream in(path);
  ASSERT_TRUE(in) << "cannot open " << path;
  std::string line;
  std::size_t cases[std::size(kAllOperations)] = {}, mismatches = 0, lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, a, b, result;
    unsigned flags = 0;
    Operation op{};
    ASSERT_TRUE(fields >> name && ParseOperation(name, op)) << "line " << lineNumber << ": " << line;
    Case c{};
    Outcome expected;
    fields >> a;
    if (IsBinary(op)) fields >> b;
    fields >> result >> std::hex >> flags;
    ASSERT_TRUE(fields && ParseHex(a, c.A) && (!IsBinary(op) || ParseHex(b, c.B)) && ParseHex(result, expected.Value))
        << "line " << lineNumber << ": " << line;
    expected.Flags = static_cast<FloatFlags>(flags);
    ++cases[static_cast<int>(op)];
    const Outcome actual = RunSoftware(op, c);
    if (!(expected == actual) && ++mismatches <= 20)
      ADD_FAILURE() << "line " << lineNumber << ": " << Describe(op, c, expected, actual);
  }
  EXPECT_EQ(mismatches, 0u);
  for (Operation op : kAllOperations) {
    // Every operation is in the file, each with thousands of cases.
    EXPECT_GE(cases[static_cast<int>(op)], 1000u) << NameOf(op);
    std::printf("%s: %zu recorded cases\n", std::string(NameOf(op)).c_str(), cases[static_cast<int>(op)]);
  }
}

}  // namespace
}  // namespace velmora::testing
