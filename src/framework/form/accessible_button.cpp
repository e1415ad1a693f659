/*
 * Describes a push button to assistive tools, adding caption, key and press action to what
 * QAccessibleWidget reports. Both the accelerator text and the key bindings come from the button's
 * shortcut, so they agree.
 */
#include "accessible_button.h"

#include <QKeySequence>
#include <QPushButton>

namespace velmora::framework {

AccessibleButton::AccessibleButton(QPushButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

// The cast holds because the constructor accepts nothing but a QPushButton.
QPushButton* AccessibleButton::Button() const { return static_cast<QPushButton*>(widget()); }

QString AccessibleButton::KeyBinding() const { return Button()->shortcut().toString(); }

QString AccessibleButton::text(QAccessible::Text which) const {
  switch (which) {
    case QAccessible::Name:
      // An accessible name set on the button wins over its caption.
      if (!Button()->accessibleName().isEmpty()) return Button()->accessibleName();
      return QString(Button()->text()).remove(QLatin1Char('&'));  // the caption as heard
    case QAccessible::Accelerator:
      return KeyBinding();
    default:
      return QAccessibleWidget::text(which);
  }
}

QAccessible::State AccessibleButton::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.pressed = Button()->isDown();
  state.defaultButton = Button()->isDefault();
  return state;
}

QStringList AccessibleButton::actionNames() const {
  if (!widget()->isEnabled()) return {};
  // Press comes first, followed by the actions the base class offers.
  return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void AccessibleButton::doAction(const QString& actionName) {
  if (!widget()->isEnabled()) return;
  if (actionName == pressAction()) {
    // Shows the button pressed and clicks it a moment later from the event loop, so this call
    // returns before the click's handler runs.
    Button()->animateClick();
  } else {
    QAccessibleWidget::doAction(actionName);
  }
}

QStringList AccessibleButton::keyBindingsForAction(const QString& actionName) const {
  if (actionName == pressAction() || actionName == setFocusAction()) return {KeyBinding()};
  return {};
}

}  // namespace velmora::framework
