// The first placement of a window centred on the screen by its outer size, frame included,
// and its settling while the window manager frames it.
//
// The window manager tells the frame only once it has framed the window, so the first
// placement uses a guess for the frame's size (the frame last seen on any window, or none).
// Once the frame is known the outer geometry is made right. The toolkit may still report
// the frame's old place for a moment after the window manager has framed the window, and it
// may then frame it around the client as placed, off by the frame itself; for a short while
// such a geometry is corrected too (a few times at most). Any other geometry is the user's
// and stays.
//
// Nothing polls: the frame is looked at when the window is moved, resized, activated or
// painted (a frame the toolkit draws itself, on Wayland, is there by then), and on X11 once
// the window manager has rested after reparenting, configuring or mapping the
// window or changing one of its properties (it publishes the frame's extents so). A window
// that no window manager frames is never looked at again.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>

class QTimer;
class QWidget;

namespace velmora::framework {

class FrameExtentsWatch;

class FramePlacement : public QObject {
  Q_OBJECT

 public:
  // How long a framed window's geometry is still put right after its frame was first seen.
  static constexpr std::chrono::milliseconds kSettleTime{300};
  static constexpr int kMostCorrections = 3;
  // How long the window manager's changes to the framing have to rest before the frame is
  // looked at.
  static constexpr std::chrono::milliseconds kQuietTime{20};

  // clientSize gives the client area for a frame of the given margins.
  FramePlacement(QWidget* window, std::function<QSize(const QMargins&)> clientSize);
  ~FramePlacement() override;

  // Centres the window by its outer size and watches it until its frame has settled. The
  // window's platform window exists already, so its frame can be asked for.
  void PlaceCentred();

  // The frame may have changed: the window calls it when it is moved, resized, activated or
  // painted, and so does the watch on the window manager's changes. On X11 the frame is looked at
  // once the changes rest, elsewhere at once.
  void FramingChanged();

 private:
  void Settle();
  QMargins CurrentFrameMargins() const;
  QSize OuterSize(const QMargins& margins) const;
  QPoint CentredPosition(const QMargins& margins) const;
  void ApplyGeometry(const QMargins& margins);
  void Stop();

  QWidget* window_;
  std::function<QSize(const QMargins&)> clientSize_;
  std::unique_ptr<FrameExtentsWatch> extentsWatch_;  // while settling, on X11
  QTimer* quietTimer_;
  QPoint intendedPosition_;
  bool settling_ = false;
  int corrections_ = 0;
  QElapsedTimer framedFor_;
};

}  // namespace velmora::framework
