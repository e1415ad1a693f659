#include "program_frame.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include "framework/form/scaling.h"
#include "window_font.h"

namespace velmora::framework {
namespace {

// The frame's figures at 96 pixels per inch: the room above and below the caption's text, the
// border of a sizeable and of a fixed frame, the gap around a caption button and the width of
// its strokes.
constexpr double kCaptionPadding = 3.0;
constexpr double kSizeableBorder = 4.0;
constexpr double kFixedBorder = 1.0;
constexpr double kButtonGap = 2.0;
constexpr double kStrokeWidth = 1.4;

int Scaled(double length, double pixelsPerInch) {
  return std::max(1, RoundHalfAwayFromZero(length * pixelsPerInch / kDesignPixelsPerInch));
}

// The caption's colours: the highlight while the window is active, the fields' background
// while it is not (so the caption still stands apart from the window's face). Always the active
// group's: a window disabled under an error box keeps its colours.
struct CaptionColours {
  QColor background;
  QColor text;
  QColor outline;
};

CaptionColours ColoursOf(const QWidget* window) {
  const QPalette& palette = window->palette();
  const bool active = window->isActiveWindow();
  return {palette.color(QPalette::Active, active ? QPalette::Highlight : QPalette::Base),
          palette.color(QPalette::Active, active ? QPalette::HighlightedText : QPalette::WindowText),
          palette.color(QPalette::Active, QPalette::Shadow)};
}

}  // namespace

void PointerFollow::Begin(QWidget* window, const QPointF& globalPosition, Qt::Edges edges) {
  window_ = window;
  start_ = globalPosition.toPoint();
  startGeometry_ = window->geometry();
  edges_ = edges;
}

void PointerFollow::Follow(const QPointF& globalPosition) const {
  if (window_ == nullptr) return;
  const QPoint moved = globalPosition.toPoint() - start_;
  if (edges_ == Qt::Edges()) {
    window_->move(startGeometry_.topLeft() + moved);
    return;
  }
  // The moving sides stop where the window would be smaller than its layout needs.
  const QSize least = window_->minimumSizeHint().expandedTo(window_->minimumSize()).expandedTo(QSize(1, 1));
  QRect geometry = startGeometry_;
  if (edges_ & Qt::LeftEdge)
    geometry.setLeft(std::min(geometry.left() + moved.x(), geometry.right() + 1 - least.width()));
  if (edges_ & Qt::RightEdge)
    geometry.setRight(std::max(geometry.right() + moved.x(), geometry.left() - 1 + least.width()));
  if (edges_ & Qt::TopEdge)
    geometry.setTop(std::min(geometry.top() + moved.y(), geometry.bottom() + 1 - least.height()));
  if (edges_ & Qt::BottomEdge)
    geometry.setBottom(std::max(geometry.bottom() + moved.y(), geometry.top() - 1 + least.height()));
  window_->setGeometry(geometry);
}

// A caption button: the system menu (the window's icon), minimize or close, drawn with the
// caption's colours and strokes at any density, taking no focus, so the window's tab order
// stays its own.
class CaptionButton : public QAbstractButton {
 public:
  enum class Kind { SystemMenu, Minimize, Close };

  CaptionButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    switch (kind) {
      case Kind::SystemMenu:
        setAccessibleName(QStringLiteral("System menu"));
        break;
      case Kind::Minimize:
        setAccessibleName(QStringLiteral("Minimize"));
        break;
      case Kind::Close:
        setAccessibleName(QStringLiteral("Close"));
        break;
    }
  }

  void SetStrokeWidth(double width) {
    strokeWidth_ = width;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const CaptionColours colours = ColoursOf(window());
    if (isDown() || underMouse()) {
      QColor shade = colours.text;
      shade.setAlpha(isDown() ? 80 : 40);
      painter.fillRect(rect(), shade);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colours.text, strokeWidth_);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double side = std::min(box.width(), box.height()) * 0.42;
    const QPointF centre = box.center();
    if (kind_ == Kind::SystemMenu) {
      const QIcon icon = window()->windowIcon();
      if (!icon.isNull()) icon.paint(&painter, rect());
    } else if (kind_ == Kind::Minimize) {
      const double y = centre.y() + side / 2;
      painter.drawLine(QPointF(centre.x() - side / 2, y), QPointF(centre.x() + side / 2, y));
    } else {
      const double half = side / 2;
      painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
      painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
    }
  }

 private:
  Kind kind_;
  double strokeWidth_ = kStrokeWidth;
};

// The caption: the system menu under the window's icon on the left, the title centred, the
// buttons on the right. Pressing it moves the window.
class CaptionBar : public QWidget {
  Q_OBJECT

 public:
  CaptionBar(QWidget* window, bool minimizeButton)
      : QWidget(window), window_(window), menu_(new QMenu(this)) {
    setFocusPolicy(Qt::NoFocus);
    menuButton_ = new CaptionButton(CaptionButton::Kind::SystemMenu, this);
    connect(menuButton_, &QAbstractButton::pressed, this, &CaptionBar::OpenSystemMenu);
    if (minimizeButton) {
      minimize_ = new CaptionButton(CaptionButton::Kind::Minimize, this);
      connect(minimize_, &QAbstractButton::clicked, window, &QWidget::showMinimized);
      menu_->addAction(QStringLiteral("Mi&nimize"), window, &QWidget::showMinimized);
    }
    close_ = new CaptionButton(CaptionButton::Kind::Close, this);
    connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
    // The key is the frame's own (FrameKeys), shown as a menu shows a shortcut.
    menu_->addAction(QStringLiteral("&Close\tAlt+F4"), window, &QWidget::close);
  }

  // Below the system menu's button, as a window system's own frame opens it.
  void OpenSystemMenu() {
    menuButton_->setDown(false);
    menu_->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
  }

  static QFont FontFor(double pixelsPerInch) {
    return WindowFont(true, ScaledFontPixelSize(kDesignFontPixelSize, pixelsPerInch));
  }
  static int HeightFor(double pixelsPerInch) {
    return QFontMetrics(FontFor(pixelsPerInch)).height() + 2 * Scaled(kCaptionPadding, pixelsPerInch);
  }

  void ApplyScaling(double pixelsPerInch) {
    setFont(FontFor(pixelsPerInch));
    menu_->setFont(FontFor(pixelsPerInch));
    gap_ = Scaled(kButtonGap, pixelsPerInch);
    const double stroke = std::max(1.0, kStrokeWidth * pixelsPerInch / kDesignPixelsPerInch);
    for (CaptionButton* button : {minimize_, close_})
      if (button != nullptr) button->SetStrokeWidth(stroke);
  }

 protected:
  void resizeEvent(QResizeEvent* /*event*/) override {
    const int side = height() - 2 * gap_;
    menuButton_->setGeometry(gap_, gap_, side, side);
    int right = width() - gap_;
    for (CaptionButton* button : {close_, minimize_}) {
      if (button == nullptr) continue;
      button->setGeometry(right - side, gap_, side, side);
      right -= side + gap_;
    }
  }

  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const CaptionColours colours = ColoursOf(window_);
    painter.fillRect(rect(), colours.background);
    // Centred in the whole caption when it fits between the buttons, else as much of it as
    // fits there.
    const int left = menuButton_->geometry().right() + 1 + gap_;
    const int right = (minimize_ != nullptr ? minimize_ : close_)->geometry().left() - gap_;
    const QString title = window_->windowTitle();
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(title);
    int textLeft = (width() - textWidth) / 2;
    QString shown = title;
    if (textLeft < left || textLeft + textWidth > right) {
      textLeft = left;
      shown = metrics.elidedText(title, Qt::ElideRight, std::max(0, right - left));
    }
    painter.setPen(colours.text);
    painter.drawText(QRect(textLeft, 0, std::max(0, right - textLeft), height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr || !handle->startSystemMove()) follow_.Begin(window_, event->globalPosition(), {});
  }
  void mouseMoveEvent(QMouseEvent* event) override { follow_.Follow(event->globalPosition()); }
  void mouseReleaseEvent(QMouseEvent* /*event*/) override { follow_.End(); }

 private:
  QWidget* window_;
  QMenu* menu_;
  CaptionButton* menuButton_ = nullptr;
  CaptionButton* minimize_ = nullptr;
  CaptionButton* close_ = nullptr;
  int gap_ = static_cast<int>(kButtonGap);
  PointerFollow follow_;
};

namespace {

// The caption is a title bar to a screen reader, named as its window is; its buttons are
// buttons of their own.
class CaptionAccessible : public QAccessibleWidget {
 public:
  explicit CaptionAccessible(QWidget* caption) : QAccessibleWidget(caption, QAccessible::TitleBar) {}
  QString text(QAccessible::Text which) const override {
    if (which == QAccessible::Name) return widget()->window()->windowTitle();
    return QAccessibleWidget::text(which);
  }
};

QAccessibleInterface* CaptionAccessibleFor(const QString& /*className*/, QObject* object) {
  auto* caption = qobject_cast<CaptionBar*>(object);
  return caption != nullptr ? new CaptionAccessible(caption) : nullptr;
}

// The cursor that shows which sides a press sizes the window by.
Qt::CursorShape CursorFor(Qt::Edges edges) {
  const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
  if (horizontal && vertical) {
    const bool falling = ((edges & Qt::LeftEdge) != 0) == ((edges & Qt::TopEdge) != 0);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

// Alt+Space opens the system menu of the window the key is typed in and Alt+F4 closes it, as a
// window system's own frame does. Seen before any control of the window, and not as window
// shortcuts: a focused button would take Alt+Space as its own Space, and the toolkit counts an
// owned tool window's keys as its owner's too, so the same shortcut in both would be ambiguous
// there and do nothing.
class FrameKeys : public QObject {
 public:
  static void Install() {
    static FrameKeys* keys = [] {
      auto* made = new FrameKeys(QCoreApplication::instance());
      QCoreApplication::instance()->installEventFilter(made);
      return made;
    }();
    (void)keys;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    if (key->key() != Qt::Key_Space && key->key() != Qt::Key_F4) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    ProgramFrame* frame = widget->window()->findChild<ProgramFrame*>(QString(), Qt::FindDirectChildrenOnly);
    if (frame == nullptr) return false;
    // Taken as a key, not as anybody's shortcut; then done on its press.
    event->accept();
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
      if (key->key() == Qt::Key_Space) {
        frame->OpenSystemMenu();
      } else {
        widget->window()->close();
      }
    }
    return true;
  }

 private:
  using QObject::QObject;
};

bool ProgramFrame::Needed() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

Qt::WindowFlags ProgramFrame::FramelessFlags(Qt::WindowFlags flags) {
  flags &= ~(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
             Qt::WindowShadeButtonHint);
  return flags | Qt::FramelessWindowHint;
}

ProgramFrame::ProgramFrame(QWidget* window, bool minimizeButton, Border border)
    : QObject(window), window_(window), border_(border), caption_(new CaptionBar(window, minimizeButton)) {
  static const bool installed = [] {
    QAccessible::installFactory(CaptionAccessibleFor);
    return true;
  }();
  (void)installed;
  window->setWindowFlags(FramelessFlags(window->windowFlags()));
  // The border is the window's own margin, where no control stands: the window draws it and
  // takes its presses.
  if (border == Border::Sizeable) window->setMouseTracking(true);
  window->installEventFilter(this);
  FrameKeys::Install();
  ApplyScaling(kDesignPixelsPerInch);
}

void ProgramFrame::OpenSystemMenu() { caption_->OpenSystemMenu(); }

void ProgramFrame::ApplyScaling(double pixelsPerInch) {
  caption_->ApplyScaling(pixelsPerInch);
  margins_ = MarginsFor(pixelsPerInch);
  window_->setContentsMargins(margins_);
  Arrange();
}

QMargins ProgramFrame::MarginsFor(double pixelsPerInch) const {
  const int side = Scaled(border_ == Border::Sizeable ? kSizeableBorder : kFixedBorder, pixelsPerInch);
  return QMargins(side, side + CaptionBar::HeightFor(pixelsPerInch), side, side);
}

void ProgramFrame::Arrange() {
  const int side = margins_.left();
  caption_->setGeometry(side, side, std::max(0, window_->width() - 2 * side), margins_.top() - side);
  caption_->raise();  // above whatever the window's layout puts in its contents
}

Qt::Edges ProgramFrame::EdgesAt(const QPoint& point) const {
  if (border_ != Border::Sizeable) return {};
  const int side = margins_.left();
  const QRect inside = window_->rect().marginsRemoved(QMargins(side, side, side, side));
  Qt::Edges edges;
  if (point.x() < inside.left()) edges |= Qt::LeftEdge;
  if (point.x() > inside.right()) edges |= Qt::RightEdge;
  if (point.y() < inside.top()) edges |= Qt::TopEdge;
  if (point.y() > inside.bottom()) edges |= Qt::BottomEdge;
  // Within a caption's height of a corner, along either side, both sides that meet there.
  const int corner = margins_.top();
  if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
    if (point.y() < corner) edges |= Qt::TopEdge;
    if (point.y() >= window_->height() - corner) edges |= Qt::BottomEdge;
  }
  if (edges & (Qt::TopEdge | Qt::BottomEdge)) {
    if (point.x() < corner) edges |= Qt::LeftEdge;
    if (point.x() >= window_->width() - corner) edges |= Qt::RightEdge;
  }
  return edges;
}

void ProgramFrame::PaintBorder() const {
  QPainter painter(window_);
  const CaptionColours colours = ColoursOf(window_);
  const QRect all = window_->rect();
  const int side = margins_.left();
  for (const QRect& part : {QRect(0, 0, all.width(), side), QRect(0, all.height() - side, all.width(), side),
                            QRect(0, side, side, all.height() - 2 * side),
                            QRect(all.width() - side, side, side, all.height() - 2 * side)})
    painter.fillRect(part, colours.background);
  painter.setPen(colours.outline);
  painter.drawRect(all.adjusted(0, 0, -1, -1));
}

bool ProgramFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::ParentChange:
      // A message box asks for its caption and close button again as it is shown: the frame
      // is the program's, so the window system is told again that it draws none.
      if (window_->isWindow() && !window_->windowFlags().testFlag(Qt::FramelessWindowHint))
        window_->setWindowFlags(FramelessFlags(window_->windowFlags()));
      break;
    case QEvent::Resize:
    case QEvent::Show:
      Arrange();
      break;
    case QEvent::Paint:
      // Before the window's own painting, which leaves its margins alone.
      PaintBorder();
      break;
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (follow_.Active()) {
        follow_.Follow(mouse->globalPosition());
        return true;
      }
      const Qt::Edges edges = EdgesAt(mouse->position().toPoint());
      if (edges != Qt::Edges()) {
        window_->setCursor(CursorFor(edges));
      } else {
        window_->unsetCursor();
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const Qt::Edges edges = EdgesAt(mouse->position().toPoint());
      if (mouse->button() != Qt::LeftButton || edges == Qt::Edges()) break;
      QWindow* handle = window_->windowHandle();
      if (handle == nullptr || !handle->startSystemResize(edges)) follow_.Begin(window_, mouse->globalPosition(), edges);
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!follow_.Active()) break;
      follow_.End();
      return true;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
      window_->update();  // the border, and the caption and its buttons inside it
      break;
    default:
      break;
  }
  return false;
}

}  // namespace velmora::framework

#include "program_frame.moc"
