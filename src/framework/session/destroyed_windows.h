// Another client may destroy a window of the program (xdotool windowclose does); the toolkit
// then goes on as if the window were there. This watch on the X11 connection tells the
// owner which window went, and keeps the toolkit's later requests on a window that is gone
// from being reported as errors.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QAbstractNativeEventFilter>
#include <QtGui/qwindowdefs.h>

namespace velmora::framework {

class DestroyedWindowWatch : public QAbstractNativeEventFilter {
 public:
  // destroyed is told of every window that goes and answers whether it was one of the
  // owner's, destroyed behind its back.
  explicit DestroyedWindowWatch(std::function<bool(WId)> destroyed);

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<bool(WId)> destroyed_;
  std::vector<std::uint32_t> gone_;
};

}  // namespace velmora::framework
