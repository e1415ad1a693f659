// Text that quotes what a user typed, made safe to show as plain characters: whatever would
// act instead of showing itself (break the line, move a terminal's cursor or change its
// state, reorder the words around it) is replaced by a visible stand-in. The error box and
// velmora-solve's messages show quoted texts through this one rule.
//
//   U+0000 to U+001F   their control pictures, U+2400 to U+241F ("␀" ... "␟")
//   U+007F             "␡" (U+2421)
//   U+0080 to U+009F, the directional embeddings, overrides and isolates (U+202A to
//   U+202E, U+2066 to U+2069), the line and paragraph separators (U+2028, U+2029)
//                      "<U+XXXX>": Unicode gives them no picture, and the code point
//                      names each one exactly
//   a byte outside a well-formed UTF-8 sequence
//                      U+FFFD, so that the result is always well-formed UTF-8
// Everything else is kept as it is.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

std::string VisibleText(std::string_view text);

}  // namespace velmora
