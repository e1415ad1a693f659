#include "numeric/short_text.h"

#include <cstdint>
#include <cstring>

#include "numeric/utf8.h"

namespace velmora {

namespace {

// Whether every byte of a text is ASCII, looked at eight bytes at a time.
bool IsAscii(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t bits = 0;
  if (n >= 8) {
    std::uint64_t word;
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      std::memcpy(&word, p + i, 8);
      bits |= word;
    }
    std::memcpy(&word, p + n - 8, 8);  // the last, partly again
    return ((bits | word) & kHighBits) == 0;
  }
  if (n >= 4) {
    std::uint32_t first, last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    return ((first | last) & static_cast<std::uint32_t>(kHighBits)) == 0;
  }
  for (std::size_t i = 0; i < n; ++i) bits |= static_cast<unsigned char>(p[i]);
  return (bits & 0x80) == 0;
}

}  // namespace

std::string ShortText(std::string_view text) {
  std::string out;
  AssignShortText(out, text);
  return out;
}

void AssignShortText(std::string& out, std::string_view text) {
  // The common field text, ASCII alone and within the limit, is taken as it stands.
  if (text.size() <= kShortTextLength && IsAscii(text)) {
    out.assign(text.data(), text.size());
    return;
  }
  utf8::AssignFirstCharacters(out, text, kShortTextLength);
}

}  // namespace velmora
