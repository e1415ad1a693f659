/*
 * Reads an edit field as UTF-8 cut at a count of code points, and writes one only when its text
 * differs.
 */
#include "framework/edit_text.h"

#include <QLineEdit>
#include <QString>

namespace velmora::framework {

std::string EditText(const QLineEdit& edit) {
  const QString text = edit.text();
  qsizetype end = 0;
  for (int taken = 0; taken < kShortTextLength && end < text.size(); ++taken) {
    // A surrogate pair is two QString units but one character, so the cut must not split it; a
    // lone surrogate counts as one.
    const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                      text.at(end + 1).isLowSurrogate();
    end += pair ? 2 : 1;
  }
  return QStringView(text).left(end).toUtf8().toStdString();
}

void SetEditText(QLineEdit& edit, std::string_view utf8Text) {
  const QString text = QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()));
  if (edit.text() != text) edit.setText(text);
}

}  // namespace velmora::framework
