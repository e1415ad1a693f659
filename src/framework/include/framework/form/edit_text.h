// Reading and writing the text of an edit field as the program's commands see it.
#pragma once

#include <string>
#include <string_view>

class QLineEdit;

namespace velmora::framework {

// The field's text, as UTF-8, cut to its first kShortTextLength characters (code points).
// Only those are copied, however long the field's text is.
std::string EditText(const QLineEdit& edit);

// Gives the field the text unless it already shows it; an unchanged field keeps its caret,
// selection and undo history and emits no change signal.
void SetEditText(QLineEdit& edit, std::string_view utf8Text);

// The field keeps its undo history while it has the focus and forgets it when the focus
// moves on to another control (not when a menu opens or another window takes over), so
// that a session of retyping never adds up.
void ForgetUndoHistoryOnLeaving(QLineEdit& edit);

// The field holds whole characters: a paste cut at the field's capacity (counted in UTF-16
// units, as the toolkit counts) that would end in the first half of a surrogate pair ends
// before that character instead.
void KeepWholeCharacters(QLineEdit& edit);

}  // namespace velmora::framework
