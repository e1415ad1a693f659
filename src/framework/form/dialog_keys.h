// The keys a form handles before its focused control does: Enter on a push button, a
// button's letter while a button or a panel has the focus, the arrow keys on buttons and
// panels, Up and Down in an edit field, and a button's Alt+letter without moving the focus.
#pragma once

#include <QObject>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velmora::framework {

class DialogKeys : public QObject {
  Q_OBJECT
 public:
  explicit DialogKeys(QWidget* form);

  // The character after the first single "&" of a caption, or none.
  static QChar AcceleratorLetter(const QString& caption);

  // A panel is a plain frame that holds controls; it never takes the focus from Tab.
  static bool IsPanel(const QWidget* widget);

  // The controls of the same parent, in tab order.
  static QList<QWidget*> SiblingControls(const QWidget* control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* ButtonForLetter(QChar letter) const;
  static void MoveFocusAmongSiblings(QWidget* from, bool forward);
  static bool MoveCaretVertically(QLineEdit* edit, const QKeyEvent* key);

  QWidget* form_;
};

}  // namespace velmora::framework
