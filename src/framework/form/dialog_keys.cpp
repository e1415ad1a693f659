#include "dialog_keys.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcutEvent>
#include <QWidget>

#include "framework/form/form.h"

namespace velmora::framework {

DialogKeys::DialogKeys(QWidget* form) : QObject(form), form_(form) {}

QChar DialogKeys::AcceleratorLetter(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption.at(i) != QLatin1Char('&')) continue;
    if (caption.at(i + 1) == QLatin1Char('&')) {
      ++i;  // "&&" is a literal ampersand
      continue;
    }
    return caption.at(i + 1);
  }
  return QChar();
}

bool DialogKeys::IsPanel(const QWidget* widget) {
  return widget != nullptr && widget->metaObject() == &QFrame::staticMetaObject;
}

QList<QWidget*> DialogKeys::SiblingControls(const QWidget* control) {
  const QWidget* parent = control->parentWidget();
  return parent != nullptr ? ControlsOf(parent) : QList<QWidget*>();
}

QPushButton* DialogKeys::ButtonForLetter(QChar letter) const {
  const QChar wanted = letter.toCaseFolded();
  for (QPushButton* button : form_->findChildren<QPushButton*>()) {
    if (!button->isVisible() || !button->isEnabled()) continue;
    const QChar own = AcceleratorLetter(button->text());
    if (!own.isNull() && own.toCaseFolded() == wanted) return button;
  }
  return nullptr;
}

void DialogKeys::MoveFocusAmongSiblings(QWidget* from, bool forward) {
  QList<QWidget*> candidates;
  for (QWidget* sibling : SiblingControls(from)) {
    if (sibling == from || (sibling->isVisible() && sibling->isEnabled()))
      candidates.append(sibling);
  }
  const qsizetype count = candidates.size();
  const qsizetype at = candidates.indexOf(from);
  if (count < 2 || at < 0) return;
  QWidget* target = candidates.at((at + (forward ? 1 : count - 1)) % count);
  target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool DialogKeys::MoveCaretVertically(QLineEdit* edit, const QKeyEvent* key) {
  // A one-line field has no line above or below: Up and Down move the caret as Left and
  // Right do, and the focus stays in the field.
  if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) return false;
  QKeyEvent sideways(QEvent::KeyPress, key->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                     key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                     key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count());
  QCoreApplication::sendEvent(edit, &sideways);
  return true;
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
  QWidget* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;

  if (event->type() == QEvent::Shortcut) {
    // The toolkit lets an owned tool window's keys reach its owner's letters; keys typed
    // in another window of the program never reach this one.
    if (widget->window() != QApplication::activeWindow()) return true;
    // The toolkit would move the focus to the button first; pressing a button by its
    // letter leaves the focus where it is.
    auto* button = qobject_cast<QPushButton*>(widget);
    auto* shortcut = static_cast<QShortcutEvent*>(event);
    if (button == nullptr || shortcut->isAmbiguous()) return false;
    if (button->isEnabled()) button->click();
    return true;
  }

  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return MoveCaretVertically(edit, key);

  // A key that a control inside a panel leaves alone passes on to the panel; the panel's
  // rules are only for the keys it gets while it has the focus itself.
  if (widget != QApplication::focusWidget()) return false;
  auto* button = qobject_cast<QPushButton*>(widget);
  if (button == nullptr && !IsPanel(widget)) return false;

  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;

  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (button != nullptr && modifiers == Qt::NoModifier) {
        button->click();
        return true;
      }
      return false;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      if (modifiers != Qt::NoModifier) return false;
      MoveFocusAmongSiblings(widget, key->key() == Qt::Key_Right || key->key() == Qt::Key_Down);
      return true;
    default:
      break;
  }

  if ((modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) return false;
  const QString text = key->text();
  if (text.size() != 1 || !text.at(0).isLetterOrNumber()) return false;
  if (QPushButton* target = ButtonForLetter(text.at(0))) {
    target->click();
    return true;
  }
  return false;
}

}  // namespace velmora::framework
