// Quoted texts shown safely: every control and every character that reorders or breaks the
// text has its visible stand-in, everything else passes unchanged, and the result is
// always well-formed UTF-8.
#include "numeric/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// A C0 control maps to U+2400 plus its code, so 0x1B becomes U+241B, while DEL has its own symbol,
// U+2421. C1 and the listed direction and separator characters become their code point in angle
// brackets, and each malformed byte becomes U+FFFD.
TEST(VisibleTextTest, ReplacesWhatWouldActInsteadOfShowing) {
  const struct {
    // A std::string carries its length, so the text with a NUL keeps all three characters.
    std::string text, shown;
    const char* why;
  } cases[] = {
      {"1.5e3 abc", "1.5e3 abc", "plain text is kept"},
      {"", "", "and so is the empty text"},
      {std::string("a\0b", 3), "a\u2400b", "NUL as the window's box has always shown it"},
      {"\x01\x1F", "\u2401\u241F", "the ends of C0"},
      {"1\t2\r\n", "1\u24092\u240D\u240A", "tab, carriage return and line feed"},
      {"\x1B]0;owned\x07", "\u241B]0;owned\u2407", "a terminal's title sequence"},
      {"\x7F", "\u2421", "DEL"},
      {"\xC2\x80\xC2\x85\xC2\x9B\xC2\x9F", "<U+0080><U+0085><U+009B><U+009F>", "C1: the ends, NEL and CSI"},
      {"a\u202Eb\u202Ac", "a<U+202E>b<U+202A>c", "bidi overrides and embeddings"},
      {"\u2066x\u2069\u2068", "<U+2066>x<U+2069><U+2068>", "bidi isolates"},
      {"1\u20282\u2029", "1<U+2028>2<U+2029>", "line and paragraph separators"},
      {"\xC2\xA0\u00E9\u200F\u0663\U0001F600", "\xC2\xA0\u00E9\u200F\u0663\U0001F600",
       "other characters, marks and spaces are kept"},
      {"\x9B" "2J", "\uFFFD2J", "a lone 8-bit CSI byte is malformed UTF-8, not a control"},
      {"\xE2\x80", "\uFFFD\uFFFD", "a cut sequence gives one stand-in a byte"},
      {"\uFFFD", "\uFFFD", "U+FFFD itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(VisibleText(c.text), c.shown);
  }
}

TEST(VisibleTextTest, EveryControlHasAStandInWithoutControls) {
  for (char32_t c = 0; c <= 0x9F; ++c) {
    if (c >= 0x20 && c < 0x7F) continue;
    std::string text;
    if (c < 0x80) {
      text = std::string(1, static_cast<char>(c));
    } else {
      // From 0x80 on, UTF-8 needs two bytes: 0x9B becomes C2 9B. A lone 0x9B byte would test
      // malformed input instead.
      text = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    const std::string shown = VisibleText(text);
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_NE(shown, text);
    for (const char b : shown) {
      // Where char is signed, bytes from 0x80 up are negative and would fail the comparison with
      // 0x20.
      const auto byte = static_cast<unsigned char>(b);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "a control byte is left";
    }
    // The byte loop cannot see a C1 control, since both its bytes are above 0x7F. Its first byte
    // is C2 throughout this range, so finding no C2 proves it gone.
    if (c >= 0x80) {
      EXPECT_EQ(shown.find("\xC2"), std::string::npos) << "a C1 control is left";
    }
  }
}

}  // namespace
}  // namespace velmora
