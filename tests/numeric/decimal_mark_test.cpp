#include "numeric/decimal_mark.h"

#include <gtest/gtest.h>

// The locale's decimal point, as the C library resolves it; Windows reads the regional
// settings instead, which a test cannot set for itself.
#ifndef _WIN32
#include <locale.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace velmora {
namespace {

// Builds locales in a scratch folder with localedef and points the C library there through
// LOCPATH, so the test needs no locale installed on the machine.
class DecimalMarkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/velmora-locales-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder_ = made;
    for (const char* name : {"de_DE"}) {
      const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 " + folder_ + "/" + name +
                                  ".UTF-8 >/dev/null 2>&1";
      built_ = std::system(command.c_str()) == 0 && built_;
    }
    setenv("LOCPATH", folder_.c_str(), 1);
  }
  static void TearDownTestSuite() {
    unsetenv("LOCPATH");
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override {
    unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    DecimalMark = U'.';
  }
  static std::string folder_;
  static bool built_;
};
std::string DecimalMarkTest::folder_;
bool DecimalMarkTest::built_ = true;

TEST_F(DecimalMarkTest, IsReadFromTheNumericLocale) {
  ASSERT_TRUE(built_) << "localedef could not build the test locales";
  struct Case {
    const char* lcAll;
    const char* lcNumeric;
    char32_t mark;
  };
  const Case cases[] = {
      {nullptr, "de_DE.UTF-8", U','},
      {nullptr, "C.UTF-8", U'.'},
      {"de_DE.UTF-8", "C.UTF-8", U','},  // LC_ALL wins, as the C library resolves it
      {nullptr, "C", U'.'},
      {nullptr, "xx_NOWHERE.UTF-8", U'.'},  // a locale that is not there
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.lcAll ? t.lcAll : "-") + " / " + t.lcNumeric);
    if (t.lcAll) setenv("LC_ALL", t.lcAll, 1); else unsetenv("LC_ALL");
    setenv("LC_NUMERIC", t.lcNumeric, 1);
    DecimalMark = U'?';
    ReadDecimalMark();
    EXPECT_EQ(static_cast<std::uint32_t>(DecimalMark), static_cast<std::uint32_t>(t.mark));
  }
}

TEST_F(DecimalMarkTest, LeavesTheProcessLocaleAsItIs) {
  setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
  const std::string before = setlocale(LC_NUMERIC, nullptr);
  ReadDecimalMark();
  EXPECT_EQ(setlocale(LC_NUMERIC, nullptr), before);
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  EXPECT_STREQ(text, "1.5");
}

}  // namespace
}  // namespace velmora

#endif
