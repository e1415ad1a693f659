#include "frame_placement.h"

#include <xcb/xcb.h>

#include <algorithm>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace velmora::framework {
namespace {

// Margins seen on the last window that was shown with a real frame: a better first guess
// for a window whose frame the window manager has not told yet.
QMargins lastSeenFrameMargins;

}  // namespace

// Tells the placement of every change of its window's framing on an X11 connection: the
// window manager publishes the frame's extents as a property and frames the window by
// reparenting and configuring it, and the toolkit reads the frame anew after such an event
// without sending an event of its own.
class FrameExtentsWatch : public QAbstractNativeEventFilter {
 public:
  explicit FrameExtentsWatch(FramePlacement* placement, WId window) : placement_(placement), window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~FrameExtentsWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  FrameExtentsWatch(const FrameExtentsWatch&) = delete;
  FrameExtentsWatch& operator=(const FrameExtentsWatch&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") return false;
    if (WindowOf(*static_cast<const xcb_generic_event_t*>(message)) != window_) return false;
    placement_->FramingChanged();
    return false;
  }

 private:
  // The window a change of framing is about: its properties (the frame's extents), its
  // parent (the frame) and its place in it. Zero for any other event.
  static xcb_window_t WindowOf(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
      case XCB_PROPERTY_NOTIFY:
        return reinterpret_cast<const xcb_property_notify_event_t&>(event).window;
      case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t&>(event).window;
      case XCB_REPARENT_NOTIFY:
        return reinterpret_cast<const xcb_reparent_notify_event_t&>(event).window;
      case XCB_MAP_NOTIFY:
        return reinterpret_cast<const xcb_map_notify_event_t&>(event).window;
      default:
        return 0;
    }
  }

  FramePlacement* placement_;
  WId window_;
};

FramePlacement::FramePlacement(QWidget* window, std::function<QSize(const QMargins&)> clientSize)
    : QObject(window), window_(window), clientSize_(std::move(clientSize)), quietTimer_(new QTimer(this)) {
  quietTimer_->setSingleShot(true);
  quietTimer_->setInterval(kQuietTime);
  connect(quietTimer_, &QTimer::timeout, this, &FramePlacement::Settle);
}

void FramePlacement::FramingChanged() {
  if (!settling_) return;
  // A window manager frames a window in a burst of changes, and the toolkit's view of the
  // frame lags behind it: the frame is looked at once the burst is over. Elsewhere the
  // frame is known when the window is.
  if (extentsWatch_ != nullptr) {
    quietTimer_->start();
  } else {
    Settle();
  }
}

FramePlacement::~FramePlacement() = default;

QMargins FramePlacement::CurrentFrameMargins() const {
  const QWindow* handle = window_->windowHandle();
  const QMargins margins = handle != nullptr ? handle->frameMargins() : QMargins();
  return margins.isNull() ? lastSeenFrameMargins : margins;
}

QSize FramePlacement::OuterSize(const QMargins& margins) const {
  return clientSize_(margins).grownBy(margins);
}

QPoint FramePlacement::CentredPosition(const QMargins& margins) const {
  const QScreen* screen = window_->screen();
  if (screen == nullptr || screen->geometry().isEmpty()) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect();
  const QSize outer = OuterSize(margins);
  const int left = std::max(0, (area.width() - outer.width()) / 2);
  const int top = std::max(0, (area.height() - outer.height()) / 2);
  return QPoint(area.x() + left, area.y() + top);
}

void FramePlacement::ApplyGeometry(const QMargins& margins) {
  // The client area is placed inside the frame that the margins describe: a window that
  // the window manager has not framed yet has no frame for the toolkit to allow for.
  window_->setGeometry(QRect(intendedPosition_ + QPoint(margins.left(), margins.top()),
                             clientSize_(margins)));
}

void FramePlacement::PlaceCentred() {
  const QMargins margins = CurrentFrameMargins();
  intendedPosition_ = CentredPosition(margins);
  ApplyGeometry(margins);
  settling_ = true;
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    extentsWatch_ = std::make_unique<FrameExtentsWatch>(this, window_->winId());
}

void FramePlacement::Stop() {
  settling_ = false;
  extentsWatch_.reset();
  quietTimer_->stop();
}

void FramePlacement::Settle() {
  if (!settling_) return;
  const QWindow* handle = window_->windowHandle();
  const QMargins margins =
      handle != nullptr && window_->isVisible() ? handle->frameMargins() : QMargins();
  // Not framed yet, or never; or caught while the window manager builds the frame, which
  // the toolkit then measures smaller than the window inside it.
  if (margins.isNull() || margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0) {
    // Off X11 a shown window's frame is known at once: one the toolkit does not draw (the
    // program's own, on Wayland) is never there to settle.
    if (extentsWatch_ == nullptr && margins.isNull() && window_->isVisible()) Stop();
    return;
  }
  lastSeenFrameMargins = margins;
  const bool firstLook = !framedFor_.isValid();
  if (firstLook) {
    framedFor_.start();
    // A scaled client area makes the outer size depend on the frame: centred for the
    // frame as it is.
    intendedPosition_ = CentredPosition(margins);
  }
  const QRect wanted(intendedPosition_, OuterSize(margins));
  // The window's own view of its frame: the widget's may still hold the frame it had before
  // the window manager framed it.
  const QRect frame = handle->frameGeometry();
  const QPoint clientOffset(margins.left(), margins.top());
  const QSize frameSize(margins.left() + margins.right(), margins.top() + margins.bottom());
  const bool offByTheFrame =
      (frame.topLeft() == wanted.topLeft() || frame.topLeft() == wanted.topLeft() + clientOffset) &&
      (frame.size() == wanted.size() || frame.size() == wanted.size() + frameSize);
  if (frame != wanted && (firstLook || offByTheFrame) && corrections_ < kMostCorrections) {
    ++corrections_;
    ApplyGeometry(margins);
  }
  if (framedFor_.elapsed() >= kSettleTime.count()) Stop();
}

}  // namespace velmora::framework
