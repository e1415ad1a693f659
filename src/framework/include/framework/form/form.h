// The form base: a window built from a stored layout, placed at the centre of the screen
// at its first showing, scaled to the screen and font it meets, and answering the
// keyboard as the program's windows do.
#pragma once

#include <QHash>
#include <QWidget>
#include <QMargins>
#include <QRect>
#include <QSize>

#include "framework/form/scaling.h"

class QMenuBar;

namespace velmora::framework {

class DialogKeys;
class FramePlacement;
class ProgramFrame;

// Asks the window system to activate the window. (QWidget::activateWindow asks nothing
// when an owned window's owner is active, as the toolkit counts the two as one.)
void ActivateWindow(QWidget* window);

// The dynamic property that carries a control's tab-order number in a layout. A widget
// without it is no control of its own (a label, the client area).
inline constexpr char kTabOrderProperty[] = "tabOrder";

// The controls directly inside parent, in tab order.
QList<QWidget*> ControlsOf(const QWidget* parent);

struct FormStyle {
  bool BoldFont = true;
  bool MinimizeButton = true;
  // Kept above the main form while the program is active: an owned tool window.
  bool StaysOnTop = false;
  bool VisibleAtCreation = false;
};

class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);
  ~TForm() override;

  // Makes the form visible if it is hidden (centred at its first showing, afterwards
  // where it was left), in its normal state, then brings it to the front and activates it.
  void Show();

  bool VisibleAtCreation() const { return style_.VisibleAtCreation; }

  // The client area, which holds the controls, and the menu bar above it, if the layout has
  // one. (A plain window with a layout of its own: a main window's docks and tool bars would
  // cost the start-up more than the program ever uses.)
  QWidget* centralWidget() const { return clientArea_; }
  QMenuBar* menuBar() const { return menuBar_; }

  // Every control in tab order: a control is followed by its own controls.
  QList<QWidget*> TabOrder() const;

  // Lays the controls out again for a screen of the given pixels per inch. A form hidden at
  // creation is laid out for the primary screen when it is first shown.
  void ApplyScaling(double pixelsPerInch);
  void setVisible(bool visible) override;

  // Called by the application object once the form is its own.
  void Adopted(TForm* mainForm);

  // Called by the application object when another client has destroyed the form's window:
  // the form is hidden, as closed, and its next showing makes it a window anew, where it was
  // and with the size it had.
  void WindowLost();

 protected:
  // Called by a derived form once its layout is built.
  void FinishLayout(const FormStyle& style);
  // Called instead by a form hidden at creation whose controls nothing needs before it is
  // first shown: the window exists with its style from here, and BuildLayout (which ends
  // in FinishLayout) runs as it is first made visible, so start-up does not pay for it.
  void DeferLayout(const FormStyle& style);
  virtual void BuildLayout() {}

  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void EnsureLayout();
  void ApplyScreenScaling();
  void ApplyColours();
  void RecordDesignGeometry();
  QSize ClientSize(const QMargins& margins) const;
  void GiveFirstFocus();
  void SetFlagsFor(QWidget* owner);

  void ArrangeClientArea();

  FormStyle style_;
  QWidget* clientArea_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QSize designOuterSize_;  // frame and caption included
  QHash<QWidget*, QRect> designGeometry_;
  int layoutTextHeight_ = kDesignTextHeight;
  QSize layoutOverflow_{0, 0};
  bool scalingPending_ = false;
  bool layoutDeferred_ = false;
  DialogKeys* dialogKeys_ = nullptr;
  FramePlacement* placement_ = nullptr;  // from the first showing on
  ProgramFrame* frame_ = nullptr;        // where the window system leaves the frame to the program
  bool minimizedWithProgram_ = false;
};

}  // namespace velmora::framework
