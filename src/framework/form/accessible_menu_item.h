// A menu of a form's menu bar, or an item of such a menu, as a screen reader meets it: all
// that the toolkit's own menu item reports (name, role, states, place, its one action and
// what that action does), but with its key named as the form's push buttons name theirs,
// for the action and as the accelerator alike ("Alt+X" for "E&xit", not "Alt+x").
#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QWidget;

namespace velmora::framework {

class AccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // The accessible of `object` when it is an action of a form's menu bar or of one of its
  // menus, else none: the toolkit's own accessible is used then.
  static QAccessibleInterface* ForFormMenu(QObject* object);

  AccessibleMenuItem(QWidget* owner, QAction* action);

  bool isValid() const override;
  QObject* object() const override;
  QWindow* window() const override;

  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  QString text(QAccessible::Text which) const override;
  void setText(QAccessible::Text which, const QString& text) override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

 private:
  QString KeyBinding() const;

  QPointer<QAction> action_;
  QPointer<QWidget> owner_;  // the menu bar or menu the item stands in
};

}  // namespace velmora::framework
