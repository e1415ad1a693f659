#include "program_frame.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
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

constexpr char kFrameProperty[] = "programFrame";

int Scaled(double length, double pixelsPerInch) {
  return std::max(1, RoundHalfAwayFromZero(length * pixelsPerInch / kDesignPixelsPerInch));
}

// The caption's colours: the window system's highlight while the window is active, the face
// of the controls while it is not. Always the active group's: a window disabled under an error
// box keeps its colours.
struct CaptionColours {
  QColor background;
  QColor text;
  QColor outline;
};

CaptionColours ColoursOf(const QWidget* window) {
  const QPalette& palette = window->palette();
  const bool active = window->isActiveWindow();
  return {palette.color(QPalette::Active, active ? QPalette::Highlight : QPalette::Button),
          palette.color(QPalette::Active, active ? QPalette::HighlightedText : QPalette::WindowText),
          palette.color(QPalette::Active, QPalette::Shadow)};
}

// Moves or sizes a window by the mouse where the window system does not do it itself (a
// platform without interactive moves): the window follows the pointer from where it was
// pressed.
class PointerFollow {
 public:
  void Begin(QWidget* window, const QPointF& globalPosition, Qt::Edges edges) {
    window_ = window;
    start_ = globalPosition.toPoint();
    startGeometry_ = window->geometry();
    edges_ = edges;
  }
  bool Active() const { return window_ != nullptr; }
  void End() { window_ = nullptr; }

  void Follow(const QPointF& globalPosition) const {
    if (window_ == nullptr) return;
    const QPoint moved = globalPosition.toPoint() - start_;
    if (edges_ == Qt::Edges()) {
      window_->move(startGeometry_.topLeft() + moved);
      return;
    }
    const QSize least = window_->minimumSizeHint().expandedTo(window_->minimumSize()).expandedTo(QSize(1, 1));
    QRect geometry = startGeometry_;
    if (edges_ & Qt::LeftEdge) geometry.setLeft(std::min(geometry.left() + moved.x(), geometry.right() + 1 - least.width()));
    if (edges_ & Qt::RightEdge) geometry.setRight(std::max(geometry.right() + moved.x(), geometry.left() - 1 + least.width()));
    if (edges_ & Qt::TopEdge) geometry.setTop(std::min(geometry.top() + moved.y(), geometry.bottom() + 1 - least.height()));
    if (edges_ & Qt::BottomEdge)
      geometry.setBottom(std::max(geometry.bottom() + moved.y(), geometry.top() - 1 + least.height()));
    window_->setGeometry(geometry);
  }

 private:
  QWidget* window_ = nullptr;
  QPoint start_;
  QRect startGeometry_;
  Qt::Edges edges_;
};

}  // namespace

// A caption button: minimize or close, drawn with the caption's colours and strokes at any
// density, taking no focus, so the window's tab order stays its own.
class CaptionButton : public QAbstractButton {
 public:
  enum class Kind { Minimize, Close };

  CaptionButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(kind == Kind::Minimize ? QStringLiteral("Minimize") : QStringLiteral("Close"));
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
    if (kind_ == Kind::Minimize) {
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

// The caption: the window's icon, its title centred, its buttons on the right. Pressing it
// moves the window.
class CaptionBar : public QWidget {
  Q_OBJECT

 public:
  CaptionBar(QWidget* window, bool minimizeButton) : QWidget(window), window_(window) {
    setFocusPolicy(Qt::NoFocus);
    if (minimizeButton) {
      minimize_ = new CaptionButton(CaptionButton::Kind::Minimize, this);
      connect(minimize_, &QAbstractButton::clicked, window, &QWidget::showMinimized);
    }
    close_ = new CaptionButton(CaptionButton::Kind::Close, this);
    connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
  }

  void ApplyScaling(double pixelsPerInch) {
    setFont(WindowFont(true, ScaledFontPixelSize(kDesignFontPixelSize, pixelsPerInch)));
    padding_ = Scaled(kCaptionPadding, pixelsPerInch);
    gap_ = Scaled(kButtonGap, pixelsPerInch);
    const double stroke = std::max(1.0, kStrokeWidth * pixelsPerInch / kDesignPixelsPerInch);
    for (CaptionButton* button : {minimize_, close_})
      if (button != nullptr) button->SetStrokeWidth(stroke);
  }

  int Height() const { return fontMetrics().height() + 2 * padding_; }

 protected:
  void resizeEvent(QResizeEvent* /*event*/) override {
    const int side = height() - 2 * gap_;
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
    const int iconSide = height() - 2 * gap_;
    const QRect iconPlace(gap_, gap_, iconSide, iconSide);
    const QIcon icon = window_->windowIcon();
    if (!icon.isNull()) icon.paint(&painter, iconPlace);
    // Centred in the whole caption when it fits between the icon and the buttons, else as
    // much of it as fits there.
    const int left = iconPlace.right() + 1 + gap_;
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
  CaptionButton* minimize_ = nullptr;
  CaptionButton* close_ = nullptr;
  int padding_ = static_cast<int>(kCaptionPadding);
  int gap_ = static_cast<int>(kButtonGap);
  PointerFollow follow_;
};

// One side of the border: the caption's colour with the outline outside. On a sizeable frame
// pressing it sizes the window by that side, or by two near a corner.
class SizingBorder : public QWidget {
  Q_OBJECT

 public:
  SizingBorder(QWidget* window, Qt::Edge side, bool sizeable)
      : QWidget(window), window_(window), side_(side), sizeable_(sizeable) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(sizeable);
  }

  void SetCornerLength(int length) { cornerLength_ = length; }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    const CaptionColours colours = ColoursOf(window_);
    painter.fillRect(rect(), colours.background);
    painter.setPen(colours.outline);
    // The outline runs along the window's outer edge, in this side's part of it.
    const QRect outer = window_->rect().translated(-pos()).adjusted(0, 0, -1, -1);
    painter.drawRect(outer);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (follow_.Active()) {
      follow_.Follow(event->globalPosition());
      return;
    }
    if (sizeable_) setCursor(CursorFor(EdgesAt(event->position().toPoint())));
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (!sizeable_ || event->button() != Qt::LeftButton) return;
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr || !handle->startSystemResize(edges)) follow_.Begin(window_, event->globalPosition(), edges);
  }

  void mouseReleaseEvent(QMouseEvent* /*event*/) override { follow_.End(); }

 private:
  // The sides a press at the point sizes the window by: this one, and the one it meets
  // within a corner's length of either end.
  Qt::Edges EdgesAt(const QPoint& point) const {
    const QPoint inWindow = mapTo(window_, point);
    Qt::Edges edges = side_;
    if (side_ == Qt::TopEdge || side_ == Qt::BottomEdge) {
      if (inWindow.x() < cornerLength_) edges |= Qt::LeftEdge;
      if (inWindow.x() >= window_->width() - cornerLength_) edges |= Qt::RightEdge;
    } else {
      if (inWindow.y() < cornerLength_) edges |= Qt::TopEdge;
      if (inWindow.y() >= window_->height() - cornerLength_) edges |= Qt::BottomEdge;
    }
    return edges;
  }

  static Qt::CursorShape CursorFor(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
      const bool falling = ((edges & Qt::LeftEdge) != 0) == ((edges & Qt::TopEdge) != 0);
      return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
  }

  QWidget* window_;
  Qt::Edge side_;
  bool sizeable_;
  int cornerLength_ = 0;
  PointerFollow follow_;
};

namespace {

// The caption is a title bar to a screen reader, named as its window is; its buttons are
// buttons of their own.
QAccessibleInterface* CaptionAccessible(const QString& /*className*/, QObject* object) {
  auto* caption = qobject_cast<CaptionBar*>(object);
  if (caption == nullptr) return nullptr;
  return new QAccessibleWidget(caption, QAccessible::TitleBar);
}

}  // namespace

bool ProgramFrame::Needed() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

Qt::WindowFlags ProgramFrame::FramelessFlags(Qt::WindowFlags flags) {
  flags &= ~(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint |
             Qt::WindowShadeButtonHint);
  return flags | Qt::FramelessWindowHint;
}

ProgramFrame* ProgramFrame::Of(const QWidget* window) {
  return window != nullptr ? window->property(kFrameProperty).value<ProgramFrame*>() : nullptr;
}

ProgramFrame::ProgramFrame(QWidget* window, bool minimizeButton, Border border)
    : QObject(window), window_(window), border_(border), caption_(new CaptionBar(window, minimizeButton)) {
  static const bool installed = [] {
    QAccessible::installFactory(CaptionAccessible);
    return true;
  }();
  (void)installed;
  window->setProperty(kFrameProperty, QVariant::fromValue(this));
  window->setWindowFlags(FramelessFlags(window->windowFlags()));
  const Qt::Edge sides[] = {Qt::LeftEdge, Qt::TopEdge, Qt::RightEdge, Qt::BottomEdge};
  for (int i = 0; i < 4; ++i) sides_[i] = new SizingBorder(window, sides[i], border == Border::Sizeable);
  window->installEventFilter(this);
  ApplyScaling(kDesignPixelsPerInch);
}

void ProgramFrame::ApplyScaling(double pixelsPerInch) {
  caption_->ApplyScaling(pixelsPerInch);
  const int side = Scaled(border_ == Border::Sizeable ? kSizeableBorder : kFixedBorder, pixelsPerInch);
  margins_ = QMargins(side, side + caption_->Height(), side, side);
  for (SizingBorder* border : sides_) border->SetCornerLength(margins_.top());
  window_->setContentsMargins(margins_);
  Arrange();
}

void ProgramFrame::Arrange() {
  const int width = window_->width();
  const int height = window_->height();
  const int side = margins_.left();
  sides_[0]->setGeometry(0, side, side, std::max(0, height - 2 * side));
  sides_[1]->setGeometry(0, 0, width, side);
  sides_[2]->setGeometry(width - side, side, side, std::max(0, height - 2 * side));
  sides_[3]->setGeometry(0, height - side, width, side);
  caption_->setGeometry(side, side, std::max(0, width - 2 * side), margins_.top() - side);
  // Above whatever the window's layout puts in the contents.
  for (SizingBorder* border : sides_) border->raise();
  caption_->raise();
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
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
      caption_->update();
      for (CaptionButton* button : caption_->findChildren<CaptionButton*>()) button->update();
      for (SizingBorder* border : sides_) border->update();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace velmora::framework

#include "program_frame.moc"
