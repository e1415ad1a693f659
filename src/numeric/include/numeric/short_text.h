// Short texts: every text the program handles holds at most 255 characters, and a longer
// field text is read as its first 255. Field texts are UTF-8; a character is a code point,
// and a byte outside a well-formed sequence counts as one character, U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The one limit of every short text, in characters.
constexpr std::size_t kShortTextLength = 255;

// The first 255 characters of text, as well-formed UTF-8.
std::string ShortText(std::string_view text);
// The same, written into out's own storage (a run of solves keeps reusing it).
void AssignShortText(std::string& out, std::string_view text);

}  // namespace velmora
