/*
 * Presents an action in a form's menu bar, or in a menu opened from it, to assistive tools.
 * ForFormMenu decides whether an object belongs there and pairs the action with the bar or menu
 * holding it. That pair is the shared state: the action supplies caption, key and checks, the
 * owner supplies place, window and active item. Both are watched pointers, and apart from the few
 * methods that test them, the methods need isValid() to hold.
 */
#include "accessible_menu_item.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QWidget>

#include "framework/form/form.h"

namespace velmora::framework {
namespace {

// Climbs from a menu to the widgets holding the item that opens it, until a menu bar is reached;
// that bar's window must be a TForm. A context menu that no such item opens ends in false.
bool InFormMenuBar(const QWidget* owner) {
  if (auto* bar = qobject_cast<const QMenuBar*>(owner)) return qobject_cast<TForm*>(bar->window()) != nullptr;
  auto* menu = qobject_cast<const QMenu*>(owner);
  if (menu == nullptr) return false;
  // A menu is the form's when the item that opens it is.
  for (QObject* opener : menu->menuAction()->associatedObjects()) {
    auto* openerOwner = qobject_cast<QWidget*>(opener);
    // Skipping the owner itself keeps a menu that holds its own action from recursing forever.
    if (openerOwner != nullptr && openerOwner != owner && InFormMenuBar(openerOwner)) return true;
  }
  return false;
}

// The toolkit gives an item's rectangle relative to its bar or menu, while accessibility wants
// screen coordinates. An item at (40, 0) in a bar whose corner is at (200, 100) comes out at (240,
// 100).
QRect GlobalGeometry(const QWidget* owner, QAction* action) {
  if (auto* bar = qobject_cast<const QMenuBar*>(owner))
    return bar->actionGeometry(action).translated(bar->mapToGlobal(QPoint(0, 0)));
  if (auto* menu = qobject_cast<const QMenu*>(owner))
    return menu->actionGeometry(action).translated(menu->mapToGlobal(QPoint(0, 0)));
  return {};
}

QAction* ActiveAction(const QWidget* owner) {
  if (auto* bar = qobject_cast<const QMenuBar*>(owner)) return bar->activeAction();
  if (auto* menu = qobject_cast<const QMenu*>(owner)) return menu->activeAction();
  return nullptr;
}

}  // namespace

// Returns a newly allocated object, or null for anything that is not an action in a form's menus.
// The associated objects are tried in order and the first fitting widget becomes the owner.
QAccessibleInterface* AccessibleMenuItem::ForFormMenu(QObject* object) {
  auto* action = qobject_cast<QAction*>(object);
  if (action == nullptr) return nullptr;
  // The first menu it stands in, as the toolkit takes it: one accessible stands for an action.
  for (QObject* associated : action->associatedObjects()) {
    auto* owner = qobject_cast<QWidget*>(associated);
    if (owner != nullptr && InFormMenuBar(owner)) return new AccessibleMenuItem(owner, action);
  }
  return nullptr;
}

AccessibleMenuItem::AccessibleMenuItem(QWidget* owner, QAction* action) : action_(action), owner_(owner) {}

// Either pointer turns null when its object is destroyed, which makes this accessible invalid.
bool AccessibleMenuItem::isValid() const { return action_ != nullptr && owner_ != nullptr; }

QObject* AccessibleMenuItem::object() const { return action_; }

QWindow* AccessibleMenuItem::window() const {
  // The window of the menu bar's form, or of the popup menu once it has one.
  for (const QWidget* widget = owner_; widget != nullptr; widget = widget->parentWidget()) {
    // A menu bar usually has no platform window of its own, so the search climbs to the first
    // parent that has one.
    if (QWindow* handle = widget->windowHandle()) return handle;
  }
  return QAccessibleInterface::window();
}

QAccessibleInterface* AccessibleMenuItem::parent() const { return QAccessible::queryAccessibleInterface(owner_); }

// The only possible child is the submenu, at index 0.
QAccessibleInterface* AccessibleMenuItem::child(int index) const {
  if (index == 0 && action_->menu() != nullptr) return QAccessible::queryAccessibleInterface(action_->menu());
  return nullptr;
}

int AccessibleMenuItem::childCount() const { return action_->menu() != nullptr ? 1 : 0; }

int AccessibleMenuItem::indexOfChild(const QAccessibleInterface* child) const {
  // Compared by the object behind the interface, since two interfaces may stand for the same menu.
  if (child != nullptr && child->role() == QAccessible::PopupMenu && child->object() == action_->menu()) return 0;
  return -1;
}

QAccessibleInterface* AccessibleMenuItem::childAt(int x, int y) const {
  for (int i = childCount() - 1; i >= 0; --i) {
    QAccessibleInterface* item = child(i);
    if (item != nullptr && item->rect().contains(x, y)) return item;
  }
  return nullptr;
}

QString AccessibleMenuItem::KeyBinding() const {
  const QKeySequence shortcut = action_->shortcut();
  // An explicit shortcut wins over the caption's letter: "&Save" with Ctrl+S gives "Ctrl+S", while
  // "Save &As" without a shortcut gives "Alt+A". With neither, the result is empty.
  return (shortcut.isEmpty() ? QKeySequence::mnemonic(action_->text()) : shortcut).toString();
}

QString AccessibleMenuItem::text(QAccessible::Text which) const {
  switch (which) {
    case QAccessible::Name:
      return QString(action_->text()).remove(QLatin1Char('&'));  // the caption as heard
    case QAccessible::Accelerator:
      return KeyBinding();
    default:
      return {};
  }
}

// Does nothing, so an assistive tool cannot change the caption.
void AccessibleMenuItem::setText(QAccessible::Text /*which*/, const QString& /*text*/) {}

QRect AccessibleMenuItem::rect() const { return GlobalGeometry(owner_, action_); }

QAccessible::Role AccessibleMenuItem::role() const {
  return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State AccessibleMenuItem::state() const {
  QAccessible::State state;
  if (!isValid()) return state;
  state.invisible = !owner_->testAttribute(Qt::WA_WState_Visible) || !action_->isVisible();
  state.focused = ActiveAction(owner_) == action_;
  state.hotTracked = owner_->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, owner_) != 0;
  // A separator counts as disabled even when its action is enabled.
  state.disabled = action_->isSeparator() || !action_->isEnabled();
  state.checked = action_->isChecked();
  state.checkable = action_->isCheckable();
  return state;
}

void* AccessibleMenuItem::interface_cast(QAccessible::InterfaceType type) {
  // The class has two bases at different addresses. The cast picks the action interface's part
  // before the type is lost in void*; a plain this would point to the wrong one.
  if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
  return nullptr;
}

QStringList AccessibleMenuItem::actionNames() const {
  if (action_->isSeparator()) return {};
  // An item offers one action: ShowMenu if it has a submenu, otherwise Press.
  return {action_->menu() != nullptr ? showMenuAction() : pressAction()};
}

void AccessibleMenuItem::doAction(const QString& actionName) {
  if (!action_->isEnabled()) return;
  if (actionName == pressAction()) {
    // Runs the action's handlers before returning, unlike the delayed click of the form's push
    // buttons.
    action_->trigger();
  } else if (actionName == showMenuAction()) {
    // A second ShowMenu closes the menu it opened.
    if (action_->menu() != nullptr && action_->menu()->isVisible()) {
      action_->menu()->hide();
    } else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) {
      // Making the item active in its bar or menu is what opens its submenu.
      bar->setActiveAction(action_);
    } else if (auto* menu = qobject_cast<QMenu*>(owner_.data())) {
      menu->setActiveAction(action_);
    }
  }
}

QStringList AccessibleMenuItem::keyBindingsForAction(const QString& actionName) const {
  const QString key = KeyBinding();
  // The key belongs only to the action the item offers now: for an item with a submenu, ShowMenu
  // gets it and Press gets an empty list.
  if (key.isEmpty() || !actionNames().contains(actionName)) return {};
  return {key};
}

}  // namespace velmora::framework
