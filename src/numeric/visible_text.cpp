/*
 * Makes the control characters of a text visible, decoding it one character at a time: ASCII
 * controls become picture characters, certain other controls a bracketed code point, and malformed
 * bytes U+FFFD, while the rest is copied.
 */
#include "numeric/visible_text.h"

#include <algorithm>

#include "numeric/utf8.h"

namespace velmora {

namespace {

constexpr char32_t kFirstControlPicture = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;

// The controls that have no picture of their own.
bool ShownByCodePoint(char32_t c) {
  // The C1 controls, the bidirectional embeddings, overrides and isolates, and the line and
  // paragraph separators.
  return (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
         c == 0x2028 || c == 0x2029;
}

// Writes exactly four hex digits, enough because ShownByCodePoint accepts nothing above U+2069;
// 0x85 becomes <U+0085>.
void AppendCodePoint(std::string& out, char32_t c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "<U+";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  out += '>';
}

}  // namespace

std::string VisibleText(std::string_view text) {
  // Printable ASCII, the usual case, has nothing to replace.
  if (std::all_of(text.begin(), text.end(), [](char b) {
        const auto byte = static_cast<unsigned char>(b);
        return byte >= 0x20 && byte < 0x7F;
      })) {
    return std::string(text);
  }
  std::string shown;
  shown.reserve(text.size() + 8);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = utf8::Decode(text, pos);
    if (c < 0x20) {
      // The pictures follow the order of the controls: a tab, 0x09, becomes U+2409.
      utf8::Append(shown, kFirstControlPicture + c);
    } else if (c == 0x7F) {
      utf8::Append(shown, kDeletePicture);
    } else if (ShownByCodePoint(c)) {
      AppendCodePoint(shown, c);
    } else if (c == utf8::kReplacement) {
      utf8::Append(shown, c);  // a malformed byte, or U+FFFD itself
    } else {
      shown.append(text, start, pos - start);
    }
  }
  return shown;
}

}  // namespace velmora
