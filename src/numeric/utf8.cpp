/*
 * Converts between UTF-8 bytes and code points, and copies the leading characters of a text into a
 * string. Decoding answers a malformed sequence with kReplacement and moves on by one byte, so a
 * loop over the position advances at each call. The copying relies on that one-byte step to
 * recognise malformed input.
 */
#include "numeric/utf8.h"

#include <functional>

namespace velmora::utf8 {

// pos must be below text.size(), since the lead byte is read without a check.
char32_t Decode(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length;
  char32_t c;
  char32_t minimum;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  // A sequence cut short by the end costs only its lead byte; the bytes after it are decoded anew.
  if (text.size() - pos < static_cast<std::size_t>(length)) {
    ++pos;
    return kReplacement;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Rejects overlong forms, surrogates and values past the last code point: E0 80 80 gives 0,
  // below the minimum 0x800, and F4 90 80 80 gives 0x110000.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return c;
}

// out needs room for four bytes; no terminator is written.
std::size_t Encode(char32_t c, char* out) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

void Append(std::string& out, char32_t c) {
  char buffer[4];
  out.append(buffer, Encode(c, buffer));
}

void AssignFirstCharacters(std::string& out, std::string_view text, std::size_t count) {
  // ASCII alone, the common field text, is one byte a character and is taken as it stands.
  const std::string_view head = text.substr(0, count);
  bool ascii = true;
  for (const char byte : head) ascii &= static_cast<unsigned char>(byte) < 0x80;
  if (ascii) {
    out.assign(head);
    return;
  }

  // Written from scratch below, so a text that is out's own content is copied first.
  if (std::less_equal<>()(out.data(), text.data()) && std::less<>()(text.data(), out.data() + out.size())) {
    // Clearing out would invalidate the bytes text views. The copy lies outside out, so the second
    // call passes this test.
    const std::string copy(text);
    AssignFirstCharacters(out, copy, count);
    return;
  }
  out.clear();
  std::size_t pos = 0;
  for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
    const std::size_t start = pos;
    const char32_t c = Decode(text, pos);
    // A genuine U+FFFD spans three bytes, so it takes the other branch and is copied unchanged.
    if (c == kReplacement && pos - start == 1 && static_cast<unsigned char>(text[start]) >= 0x80) {
      Append(out, kReplacement);
    } else {
      out.append(text.substr(start, pos - start));
    }
  }
}

}  // namespace velmora::utf8
