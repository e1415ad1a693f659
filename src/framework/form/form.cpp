#include "framework/form/form.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "framework/form/application.h"
#include "accessible_button.h"
#include "accessible_menu_item.h"
#include "dialog_keys.h"
#include "frame_placement.h"
#include "program_frame.h"
#include "framework/form/scaling.h"
#include "window_font.h"

namespace velmora::framework {
namespace {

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
  // Each number read once: a dynamic property is looked up by name.
  std::vector<std::pair<int, QWidget*>> numbered;
  for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QVariant number = child->property(kTabOrderProperty);
    if (number.isValid()) numbered.emplace_back(number.toInt(), child);
  }
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<QWidget*> controls;
  controls.reserve(static_cast<qsizetype>(numbered.size()));
  for (const auto& [number, control] : numbered) controls.append(control);
  return controls;
}

void ActivateWindow(QWidget* window) {
  if (QWindow* handle = window->windowHandle()) {
    handle->requestActivate();
  } else {
    window->activateWindow();
  }
}

namespace {

// A form is a window to a screen reader, as a main window would be; a plain widget would
// count as a pane. Its push buttons and menus name their keys alike for every action.
QAccessibleInterface* FormAccessible(const QString& /*className*/, QObject* object) {
  if (auto* form = qobject_cast<TForm*>(object)) return new QAccessibleWidget(form, QAccessible::Window);
  auto* button = qobject_cast<QPushButton*>(object);
  if (button != nullptr && qobject_cast<TForm*>(button->window()) != nullptr) return new AccessibleButton(button);
  return AccessibleMenuItem::ForFormMenu(object);
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(FormAccessible);
    return true;
  }();
  (void)installed;
}

TForm::~TForm() = default;

QList<QWidget*> TForm::TabOrder() const {
  QList<QWidget*> order;
  if (centralWidget() != nullptr) AppendInTabOrder(centralWidget(), order);
  return order;
}

void TForm::SetFlagsFor(QWidget* owner) {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style_.MinimizeButton) flags |= Qt::WindowMinimizeButtonHint;
  if (ProgramFrame::Needed()) flags = ProgramFrame::FramelessFlags(flags);
  flags |= (style_.StaysOnTop && owner != nullptr) ? Qt::Tool : Qt::Window;
  if (owner != nullptr) {
    setParent(owner, flags);
  } else {
    setWindowFlags(flags);
  }
}

void TForm::ArrangeClientArea() {
  // The layout's one plain child widget is the client area; the menu bar, if any, stands
  // above it across the whole width.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (auto* bar = qobject_cast<QMenuBar*>(child)) {
      menuBar_ = bar;
    } else if (child->metaObject() == &QWidget::staticMetaObject) {
      clientArea_ = child;
    }
  }
  auto* arrangement = new QVBoxLayout(this);
  arrangement->setContentsMargins(0, 0, 0, 0);
  arrangement->setSpacing(0);
  if (menuBar_ != nullptr) arrangement->setMenuBar(menuBar_);
  if (clientArea_ != nullptr) arrangement->addWidget(clientArea_);
}

void TForm::FinishLayout(const FormStyle& style) {
  style_ = style;
  designOuterSize_ = size();
  ArrangeClientArea();
  if (ProgramFrame::Needed()) frame_ = new ProgramFrame(this, style_.MinimizeButton, ProgramFrame::Border::Sizeable);
  SetFlagsFor(parentWidget());  // its owner, when the layout was deferred
  ApplyColours();
  RecordDesignGeometry();
  const QList<QWidget*> order = TabOrder();
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order.at(i), order.at(i + 1));
  dialogKeys_ = new DialogKeys(this);
  installEventFilter(dialogKeys_);
  for (QWidget* widget : findChildren<QWidget*>()) widget->installEventFilter(dialogKeys_);
  // A form hidden at creation is laid out for its screen when it is first shown: its face
  // is not loaded before anything is drawn in it.
  if (style_.VisibleAtCreation) {
    ApplyScreenScaling();
  } else {
    scalingPending_ = true;
  }
}

void TForm::DeferLayout(const FormStyle& style) {
  style_ = style;
  SetFlagsFor(nullptr);
  layoutDeferred_ = true;
}

void TForm::EnsureLayout() {
  if (!layoutDeferred_) return;
  layoutDeferred_ = false;
  BuildLayout();
}

void TForm::ApplyScreenScaling() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ApplyScaling(LayoutPixelsPerInch(screen));
}

void TForm::ApplyColours() {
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
}

void TForm::RecordDesignGeometry() {
  if (centralWidget() == nullptr) return;
  for (QWidget* widget : centralWidget()->findChildren<QWidget*>()) {
    if (widget->property(kTabOrderProperty).isValid() || qobject_cast<QLabel*>(widget) != nullptr)
      designGeometry_.insert(widget, widget->geometry());
  }
}

void TForm::ApplyScaling(double pixelsPerInch) {
  scalingPending_ = false;
  const QFont windowFont =
      WindowFont(style_.BoldFont, ScaledFontPixelSize(kDesignFontPixelSize, pixelsPerInch));
  setFont(windowFont);
  if (frame_ != nullptr) frame_->ApplyScaling(pixelsPerInch);
  for (QMenu* menu : findChildren<QMenu*>()) menu->setFont(windowFont);

  const QFontMetrics metrics(windowFont);
  const int textHeight = metrics.height();
  layoutTextHeight_ = textHeight;
  layoutOverflow_ = QSize(0, 0);
  // A label's place in the layout is as wide as its text in the window font as the layout
  // was drawn.
  const QFontMetrics designMetrics(WindowFont(style_.BoldFont));
  for (auto it = designGeometry_.cbegin(); it != designGeometry_.cend(); ++it) {
    QRect design = it.value();
    auto* label = qobject_cast<QLabel*>(it.key());
    if (label != nullptr) design.setWidth(designMetrics.horizontalAdvance(label->text()));
    const QRect scaled = ScaledRect(design, textHeight);
    QRect geometry = scaled;
    if (label != nullptr) {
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
  if (style_.StaysOnTop && mainForm != nullptr) SetFlagsFor(mainForm);
}

void TForm::WindowLost() {
  // The toolkit still counts the window as shown; what it asks of the window that is gone
  // fails, and those failures are expected (see DestroyedWindowWatch).
  hide();
  destroy();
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
  EnsureLayout();
  if (!isVisible()) {
    // Whatever show state the program was launched with, a form opens normal.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (scalingPending_) ApplyScreenScaling();
    if (placement_ == nullptr) {
      create();
      // A frame the program draws is part of the window, and scaled with it: the layout's
      // client area is its outer size less that frame as it was drawn.
      placement_ = new FramePlacement(this, [this](const QMargins& margins) {
        if (frame_ == nullptr) return ClientSize(margins);
        return ClientSize(margins + frame_->DesignMargins()).grownBy(frame_->Margins());
      });
      placement_->PlaceCentred();
    }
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
    case QEvent::UpdateRequest:  // a frame the toolkit draws itself exists by the first paint
      if (placement_ != nullptr) placement_->FramingChanged();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void TForm::setVisible(bool visible) {
  // Shown some other way than by Show. (Not at its polish: a hidden form given its owner is
  // polished then, long before it is shown.)
  if (visible) EnsureLayout();
  if (visible && scalingPending_) ApplyScreenScaling();
  QWidget::setVisible(visible);
}

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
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
  QWidget::hideEvent(event);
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
