// UTF-8 as the field texts carry it, for numeric and the layers above it that read texts by the same
// rule (velmora-solve, the framework): characters are code points, and a byte that does not
// belong to a well-formed sequence counts as one character, U+FFFD, so nothing is ever cut
// inside a character and nothing produced is ill-formed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The character at text[pos], advancing pos past it.
char32_t Decode(std::string_view text, std::size_t& pos);

void Append(std::string& out, char32_t c);

// Writes c at out (room for 4 bytes) and returns the number of bytes written.
std::size_t Encode(char32_t c, char* out);

// The first `count` characters of text, as well-formed UTF-8, written into out.
void AssignFirstCharacters(std::string& out, std::string_view text, std::size_t count);

}  // namespace velmora::utf8
