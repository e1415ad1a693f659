#include "destroyed_windows.h"

#include <xcb/xcb.h>

#include <algorithm>

#include <QByteArray>

namespace velmora::framework {

DestroyedWindowWatch::DestroyedWindowWatch(std::function<bool(WId)> destroyed)
    : destroyed_(std::move(destroyed)) {}

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                             qintptr* /*result*/) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7f) {
    case XCB_DESTROY_NOTIFY: {
      const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
      if (destroyed->event != destroyed->window) return false;  // a child's, not a window's own
      // Only the windows the owner still counts on are remembered: the toolkit destroys a
      // window of its own for every message box that closes.
      if (destroyed_(static_cast<WId>(destroyed->window))) gone_.push_back(destroyed->window);
      return false;
    }
    case 0: {  // an error: the toolkit still addresses a window that is gone
      const auto* error = static_cast<const xcb_generic_error_t*>(message);
      return std::find(gone_.cbegin(), gone_.cend(), error->resource_id) != gone_.cend();
    }
    default:
      return false;
  }
}

}  // namespace velmora::framework
