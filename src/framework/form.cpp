#include "framework/form.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "framework/application.h"
#include "framework/dialog_keys.h"
#include "framework/scaling.h"
#include "framework/window_font.h"

namespace velmora::framework {
namespace {

// Margins seen on the last form that was shown with a real frame: a better first guess
// for a window whose frame the window manager has not told yet.
QMargins lastSeenFrameMargins;

// The one-line height of an edit field beyond its text line: border and inner margin.
constexpr int kEditExtraHeight = 9;

void AppendInTabOrder(const QWidget* parent, QList<QWidget*>& order) {
  for (QWidget* control : ControlsOf(parent)) {
    order.append(control);
    AppendInTabOrder(control, order);
  }
}

}  // namespace

QList<QWidget*> ControlsOf(const QWidget* parent) {
  QList<QWidget*> controls;
  for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->property(kTabOrderProperty).isValid()) controls.append(child);
  }
  std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
    return a->property(kTabOrderProperty).toInt() < b->property(kTabOrderProperty).toInt();
  });
  return controls;
}

void ActivateWindow(QWidget* window) {
  if (QWindow* handle = window->windowHandle()) {
    handle->requestActivate();
  } else {
    window->activateWindow();
  }
}

TForm::TForm(QWidget* parent) : QMainWindow(parent) {}

TForm::~TForm() = default;

QList<QWidget*> TForm::TabOrder() const {
  QList<QWidget*> order;
  if (centralWidget() != nullptr) AppendInTabOrder(centralWidget(), order);
  return order;
}

void TForm::SetFlagsFor(QWidget* owner) {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style_.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
  flags |= (style_.staysOnTop && owner != nullptr) ? Qt::Tool : Qt::Window;
  if (owner != nullptr) {
    setParent(owner, flags);
  } else {
    setWindowFlags(flags);
  }
}

void TForm::FinishLayout(const FormStyle& style) {
  style_ = style;
  designOuterSize_ = size();
  SetFlagsFor(nullptr);

  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Active, QPalette::Button));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    colours.setColor(role, Qt::black);
  setPalette(colours);

  // A field's selection shows only while the field has the focus: without the focus its
  // window is inactive or the selection is gone.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    QPalette fieldColours = edit->palette();
    fieldColours.setColor(QPalette::Inactive, QPalette::Highlight,
                          fieldColours.color(QPalette::Inactive, QPalette::Base));
    fieldColours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                          fieldColours.color(QPalette::Inactive, QPalette::Text));
    edit->setPalette(fieldColours);
  }

  if (centralWidget() != nullptr) {
    // A label's stored width is its text's in the window font as the layout was drawn.
    const QFontMetrics designMetrics(WindowFont(style_.boldFont));
    for (QWidget* widget : centralWidget()->findChildren<QWidget*>()) {
      QRect geometry = widget->geometry();
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        geometry.setWidth(designMetrics.horizontalAdvance(label->text()));
      } else if (!widget->property(kTabOrderProperty).isValid()) {
        continue;
      }
      designGeometry_.insert(widget, geometry);
    }
  }

  const QList<QWidget*> order = TabOrder();
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order.at(i), order.at(i + 1));

  dialogKeys_ = new DialogKeys(this);
  installEventFilter(dialogKeys_);
  for (QWidget* widget : findChildren<QWidget*>()) widget->installEventFilter(dialogKeys_);

  const QScreen* screen = QGuiApplication::primaryScreen();
  ApplyScaling(screen != nullptr ? screen->logicalDotsPerInchY() : kDesignPixelsPerInch);
}

void TForm::ApplyScaling(double pixelsPerInch) {
  const QFont windowFont =
      WindowFont(style_.boldFont, ScaledFontPixelSize(kDesignFontPixelSize, pixelsPerInch));
  setFont(windowFont);
  for (QMenu* menu : findChildren<QMenu*>()) menu->setFont(windowFont);

  const QFontMetrics metrics(windowFont);
  const int textHeight = metrics.height();
  layoutTextHeight_ = textHeight;
  layoutOverflow_ = QSize(0, 0);
  for (auto it = designGeometry_.cbegin(); it != designGeometry_.cend(); ++it) {
    const QRect scaled = ScaledRect(it.value(), textHeight);
    QRect geometry = scaled;
    if (auto* label = qobject_cast<QLabel*>(it.key())) {
      // Labels are as wide as their text.
      geometry.setWidth(metrics.horizontalAdvance(label->text()));
    } else if (qobject_cast<QLineEdit*>(it.key()) != nullptr) {
      geometry.setHeight(textHeight + kEditExtraHeight);
    }
    it.key()->setGeometry(geometry);
    // A text may grow faster than the line it stands on; the client area grows with it,
    // so the control keeps the room the layout gave it on its right and below.
    if (it.key()->parentWidget() == centralWidget()) {
      layoutOverflow_ = layoutOverflow_.expandedTo(
          QSize(geometry.right() - scaled.right(), geometry.bottom() - scaled.bottom()));
    }
  }
}

void TForm::Adopted(TForm* mainForm) {
  if (style_.staysOnTop && mainForm != nullptr) SetFlagsFor(mainForm);
}

QMargins TForm::CurrentFrameMargins() const {
  const QWindow* window = windowHandle();
  const QMargins margins = window != nullptr ? window->frameMargins() : QMargins();
  return margins.isNull() ? lastSeenFrameMargins : margins;
}

QSize TForm::ClientSize(const QMargins& margins) const {
  // The client area the layout was drawn in: the outer size less the frame. Scaled with
  // the controls' edges, so a scaled layout shows whole in it.
  const QSize design(designOuterSize_.width() - margins.left() - margins.right(),
                     designOuterSize_.height() - margins.top() - margins.bottom());
  const QSize client =
      ScaledRect(QRect(QPoint(0, 0), design), layoutTextHeight_).size() + layoutOverflow_;
  return client.expandedTo(QSize(1, 1));
}

QSize TForm::OuterSize(const QMargins& margins) const {
  return ClientSize(margins).grownBy(margins);
}

QPoint TForm::CentredFramePosition(const QMargins& margins) const {
  const QScreen* screen = this->screen();
  if (screen == nullptr || screen->geometry().isEmpty()) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect();
  const QSize outer = OuterSize(margins);
  const int left = std::max(0, (area.width() - outer.width()) / 2);
  const int top = std::max(0, (area.height() - outer.height()) / 2);
  return QPoint(area.x() + left, area.y() + top);
}

void TForm::ApplyOuterGeometry(const QMargins& margins) {
  // The client area is placed inside the frame that the margins describe: a window that
  // the window manager has not framed yet has no frame for the toolkit to allow for.
  setGeometry(QRect(intendedFramePosition_ + QPoint(margins.left(), margins.top()),
                    ClientSize(margins)));
}

void TForm::PlaceAtFirstShowing() {
  create();  // the platform window, so its frame can be asked for
  const QMargins margins = CurrentFrameMargins();
  intendedFramePosition_ = CentredFramePosition(margins);
  ApplyOuterGeometry(margins);
  placed_ = true;
  settlingPlacement_ = true;
  settleChecks_ = 0;
  if (settleTimer_ == nullptr) {
    settleTimer_ = new QTimer(this);
    settleTimer_->setInterval(20);
    connect(settleTimer_, &QTimer::timeout, this, [this] { SettlePlacement(); });
  }
  settleTimer_->start();
}

// The window manager tells the frame only once it has framed the window, so the first
// placement used a guess for the frame's size. Once the frame is known the outer geometry
// is made right. The toolkit may still report the frame's old place for a moment after
// the window manager has framed the window, and it may then frame it around the client as
// placed, off by the frame itself; for a short while such a geometry is corrected too
// (a few times at most). Any other geometry is the user's and stays.
void TForm::SettlePlacement() {
  if (!settlingPlacement_) return;
  const QWindow* window = windowHandle();
  const QMargins margins = window != nullptr && isVisible() ? window->frameMargins() : QMargins();
  if (margins.isNull()) {
    constexpr int kMostChecks = 100;  // two seconds: a frameless platform has no frame to wait for
    if (++settleChecks_ >= kMostChecks) {
      settlingPlacement_ = false;
      settleTimer_->stop();
    }
    return;
  }
  lastSeenFrameMargins = margins;
  const bool firstLook = !framedFor_.isValid();
  if (firstLook) {
    framedFor_.start();
    // A scaled client area makes the outer size depend on the frame: centred for the
    // frame as it is.
    intendedFramePosition_ = CentredFramePosition(margins);
  }
  const QRect wanted(intendedFramePosition_, OuterSize(margins));
  const QRect frame = frameGeometry();
  const QPoint clientOffset(margins.left(), margins.top());
  const QSize frameSize(margins.left() + margins.right(), margins.top() + margins.bottom());
  const bool offByTheFrame =
      (frame.topLeft() == wanted.topLeft() || frame.topLeft() == wanted.topLeft() + clientOffset) &&
      (frame.size() == wanted.size() || frame.size() == wanted.size() + frameSize);
  constexpr int kMostCorrections = 3;
  if (frame != wanted && (firstLook || offByTheFrame) && placementCorrections_ < kMostCorrections) {
    ++placementCorrections_;
    ApplyOuterGeometry(margins);
  }
  constexpr qint64 kSettleMilliseconds = 300;
  if (framedFor_.elapsed() >= kSettleMilliseconds) {
    settlingPlacement_ = false;
    settleTimer_->stop();
  }
}

void TForm::GiveFirstFocus() {
  const QList<QWidget*> order = TabOrder();
  auto canTakeFocus = [](const QWidget* control) {
    return control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
  };
  for (QWidget* control : order) {
    if (canTakeFocus(control) && (control->focusPolicy() & Qt::TabFocus) != 0) {
      control->setFocus(Qt::ActiveWindowFocusReason);
      return;
    }
  }
  for (QWidget* control : order) {
    if (canTakeFocus(control)) {
      control->setFocus(Qt::ActiveWindowFocusReason);
      return;
    }
  }
  // No control can take it: the window itself has the focus, so no control of another
  // window keeps it.
  setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::Show() {
  if (!isVisible()) {
    // Whatever show state the program was launched with, a form opens normal.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (!placed_) PlaceAtFirstShowing();
    showNormal();
  }
  raise();
  ActivateWindow(this);
  if (focusWidget() == nullptr || focusWidget() == this) GiveFirstFocus();
  // Shown from a menu, the window may lose the activation to the menu's own window as the
  // menu closes; ask once more when the event loop is back.
  QTimer::singleShot(0, this, [this] {
    if (isVisible() && !isMinimized() && QApplication::activeWindow() != this) ActivateWindow(this);
  });
}

bool TForm::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
      SettlePlacement();
      break;
    default:
      break;
  }
  return QMainWindow::event(event);
}

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

void TForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || Application == nullptr) return;
  TForm* mainForm = Application->MainForm();
  // Some window managers draw a maximize button whatever the window asks for; a form
  // has none, so it stays normal all the same.
  if (isMaximized() || isFullScreen()) {
    QMetaObject::invokeMethod(this, [this] { setWindowState(Qt::WindowNoState); },
                              Qt::QueuedConnection);
    return;
  }
  if (mainForm != this) return;
  // Minimizing the main form minimizes the program: its other windows go with it and
  // come back with it. A window manager that does this itself for owned windows finds
  // them already in the state asked for.
  if (isMinimized()) {
    for (TForm* form : Application->Forms()) {
      if (form == this || !form->isVisible()) continue;
      form->minimizedWithProgram_ = true;
      form->setWindowState(form->windowState() | Qt::WindowMinimized);
    }
  } else {
    for (TForm* form : Application->Forms()) {
      if (form == this || !form->minimizedWithProgram_) continue;
      form->minimizedWithProgram_ = false;
      form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    }
  }
}

void TForm::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  // Only a hiding by the program (closing) hands the activation on; the window system's
  // own (minimizing, a platform's bookkeeping) leaves it alone.
  if (event->spontaneous() || Application == nullptr || Application->Terminated()) return;
  TForm* mainForm = Application->MainForm();
  // By now the toolkit may already have taken the activation from this window.
  const QWidget* active = QApplication::activeWindow();
  if (mainForm == nullptr || mainForm == this || (active != nullptr && active != this)) return;
  // The main window takes over. Some platforms hand the activation to no window once
  // the hidden one is gone; the main window then asks for it again.
  ActivateWindow(mainForm);
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = connect(qApp, &QGuiApplication::focusWindowChanged, mainForm,
                        [mainForm, connection](QWindow* focused) {
                          QObject::disconnect(*connection);
                          if (focused == nullptr && mainForm->isVisible() && !mainForm->isMinimized())
                            ActivateWindow(mainForm);
                        });
}

}  // namespace velmora::framework
