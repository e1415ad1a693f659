#include "numeric/short_text.h"

#include "numeric/utf8.h"

namespace velmora {

std::string ShortText(std::string_view text) {
  std::string out;
  AssignShortText(out, text);
  return out;
}

void AssignShortText(std::string& out, std::string_view text) { utf8::AssignFirstCharacters(out, text, kShortTextLength); }

}  // namespace velmora
