// A push button of a form as a screen reader meets it: a button named by its caption, with
// the actions Press and SetFocus, each bound to the key that presses it, written alike
// ("Alt+X"), whatever the case of the caption's accelerator letter.
#pragma once

#include <QAccessibleWidget>

class QPushButton;

namespace velmora::framework {

class AccessibleButton : public QAccessibleWidget {
 public:
  explicit AccessibleButton(QPushButton* button);

  QString text(QAccessible::Text which) const override;
  QAccessible::State state() const override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

 private:
  QPushButton* Button() const;
  QString KeyBinding() const;
};

}  // namespace velmora::framework
