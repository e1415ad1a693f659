#include "frame_placement.h"

#include <algorithm>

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

FramePlacement::FramePlacement(QWidget* window, std::function<QSize(const QMargins&)> clientSize)
    : QObject(window), window_(window), clientSize_(std::move(clientSize)), timer_(new QTimer(this)) {
  timer_->setInterval(kCheckInterval);
  connect(timer_, &QTimer::timeout, this, [this] { Settle(); });
}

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
  framelessChecks_ = 0;
  timer_->start();
}

void FramePlacement::Stop() {
  settling_ = false;
  timer_->stop();
}

void FramePlacement::Settle() {
  if (!settling_) return;
  const QWindow* handle = window_->windowHandle();
  const QMargins margins =
      handle != nullptr && window_->isVisible() ? handle->frameMargins() : QMargins();
  if (margins.isNull()) {
    if (++framelessChecks_ >= kFramelessWait / kCheckInterval) Stop();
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
  const QRect frame = window_->frameGeometry();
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
