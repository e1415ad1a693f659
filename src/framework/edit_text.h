// Reading and writing the text of an edit field as the program's commands see it.
#pragma once

#include <string>
#include <string_view>

class QLineEdit;

namespace velmora::framework {

// A short text holds at most this many characters.
constexpr int kShortTextLength = 255;

// The field's text, as UTF-8, cut to its first kShortTextLength characters (code points).
std::string EditText(const QLineEdit& edit);

// Gives the field the text unless it already shows it; an unchanged field keeps its caret,
// selection and undo history and emits no change signal.
void SetEditText(QLineEdit& edit, std::string_view utf8Text);

}  // namespace velmora::framework
