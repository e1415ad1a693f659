// The program's extended arithmetic against the x87 itself: boundary patterns, then weighted
// random cases, result and all six flags. VELMORA_X87_CASES (default 1000000) sets the random
// cases per operation and VELMORA_X87_SEED the seed, for the long run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "x87_oracle.h"

namespace velmora::testing {
namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

class X87Differential : public ::testing::TestWithParam<Operation> {};

TEST_P(X87Differential, MatchesTheUnitBitForBit) {
  const Operation op = GetParam();
  const std::uint64_t count = FromEnvironment("VELMORA_X87_CASES", 1000000);
  const std::uint64_t seed = FromEnvironment("VELMORA_X87_SEED", 1);
  std::uint64_t mismatches = 0, cases = 0;
  std::uint64_t flagCounts[6] = {};
  auto check = [&](const Case& c) {
    ++cases;
    const Outcome expected = RunX87(op, c), actual = RunSoftware(op, c);
    for (int bit = 0; bit < 6; ++bit) flagCounts[bit] += (expected.Flags >> bit) & 1;
    if (!(expected == actual) && ++mismatches <= 20) ADD_FAILURE() << Describe(op, c, expected, actual);
  };
  for (const Case& c : BoundaryCases(op)) check(c);
  CaseGenerator generator(op, seed + static_cast<std::uint64_t>(op) * 1000003);
  for (std::uint64_t i = 0; i < count; ++i) check(generator.Next());
  EXPECT_EQ(mismatches, 0u);
  // How often the unit raised each flag, so that a generator gone blind shows.
  std::printf("%s: %llu cases, %llu mismatches; flags raised I %llu D %llu Z %llu O %llu U %llu P %llu\n",
              std::string(NameOf(op)).c_str(), static_cast<unsigned long long>(cases),
              static_cast<unsigned long long>(mismatches), static_cast<unsigned long long>(flagCounts[0]),
              static_cast<unsigned long long>(flagCounts[1]), static_cast<unsigned long long>(flagCounts[2]),
              static_cast<unsigned long long>(flagCounts[3]), static_cast<unsigned long long>(flagCounts[4]),
              static_cast<unsigned long long>(flagCounts[5]));
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, X87Differential, ::testing::ValuesIn(kAllOperations),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
}  // namespace velmora::testing
