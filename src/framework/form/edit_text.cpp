#include "framework/form/edit_text.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>
#include <QValidator>

#include "short_text.h"

namespace velmora::framework {
namespace {

// The toolkit keeps every edit of a field for undo, for as long as the field lives; only a
// new text empties that history. So the field is given its own text again, caret,
// selection and modified flag kept.
void ForgetUndoHistory(QLineEdit& edit) {
  if (!edit.isUndoAvailable() && !edit.isRedoAvailable()) return;
  const QSignalBlocker quiet(&edit);
  const int cursor = edit.cursorPosition();
  const int start = edit.selectionStart();
  const int length = edit.selectionLength();
  const bool modified = edit.isModified();
  edit.setText(edit.text());
  if (start < 0) {
    edit.setCursorPosition(cursor);
  } else if (cursor == start) {
    edit.setSelection(start + length, -length);  // the caret stays at the selection's start
  } else {
    edit.setSelection(start, length);
  }
  edit.setModified(modified);
}

class UndoHistoryForgetter : public QObject {
 public:
  explicit UndoHistoryForgetter(QLineEdit& edit) : QObject(&edit) { edit.installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusOut) return false;
    // A menu that opens (the field's own, with its Undo) or another window taking over
    // leaves the field's editing going on; only the focus moving on ends it.
    // Nor does its window being disabled under a message box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
        static_cast<QWidget*>(watched)->isEnabled())
      ForgetUndoHistory(*static_cast<QLineEdit*>(watched));
    return false;
  }
};

// The toolkit cuts an insertion at the field's capacity wherever it falls; the cut ends
// just before the caret.
class WholeCharacters : public QValidator {
 public:
  explicit WholeCharacters(QObject* parent) : QValidator(parent) {}

  State validate(QString& input, int& pos) const override {
    if (pos > 0 && pos <= input.size() && input.at(pos - 1).isHighSurrogate() &&
        (pos == input.size() || !input.at(pos).isLowSurrogate())) {
      input.remove(pos - 1, 1);
      --pos;
    }
    return Acceptable;
  }
};

}  // namespace

std::string EditText(const QLineEdit& edit) {
  // text() shares the field's own buffer; the cut is a view into it.
  return FirstCharacters(edit.text(), static_cast<qsizetype>(kShortTextLength)).toUtf8().toStdString();
}

void SetEditText(QLineEdit& edit, std::string_view utf8Text) {
  const QString text = QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()));
  if (edit.text() != text) edit.setText(text);
}

void ForgetUndoHistoryOnLeaving(QLineEdit& edit) { new UndoHistoryForgetter(edit); }

void KeepWholeCharacters(QLineEdit& edit) { edit.setValidator(new WholeCharacters(&edit)); }

}  // namespace velmora::framework
